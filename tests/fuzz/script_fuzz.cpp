// Headless scripts: any bytes give commands within their limits or a refusal that names the line
// and shows it printably. A wait is finite and within the limit, a shot's file is a plain file
// name in the shots folder, and a key gives an event in every lock state, toggling only its own
// lock.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "shot_file_check.h"
#include "host/headless/script.h"
#include "platform/errors.h"

namespace {

using namespace kav;

void check_shot(const std::string& name) {
    check_shot_file(name);
    const std::string file = shot_file_name(name);
    FUZZ_CHECK(!file.empty() && file != "." && file != ".." && file.ends_with(".png"));
    FUZZ_CHECK(file.find('/') == std::string::npos && file.find('\0') == std::string::npos);
    FUZZ_CHECK(std::filesystem::path(file).filename() == file);
    FUZZ_CHECK((std::filesystem::path("shots") / file).parent_path() == "shots");
}

void check_key(const ScriptKey& key) {
    for (int bits = 0; bits < 8; ++bits) {
        const LockState locks{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        const LockState after = locks_after(key, locks);
        FUZZ_CHECK(after.caps == (locks.caps != (key.lock == LockKey::caps)));
        FUZZ_CHECK(after.num == (locks.num != (key.lock == LockKey::num)));
        FUZZ_CHECK(after.scroll == (locks.scroll != (key.lock == LockKey::scroll)));
        const KeyEvent event = key_event(key, after);
        FUZZ_CHECK(event.scan == key.scan && event.alt == key.alt && event.ctrl == key.ctrl);
    }
}

void check_refusal(const std::string& message) {
    FUZZ_CHECK(message.starts_with("kavorimentas: script line "));
    for (const char c : message) {
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    ScriptReader reader(in);
    for (;;) {
        try {
            const std::optional<ScriptCommand> command = reader.next();
            if (!command) break;
            if (const auto* wait = std::get_if<WaitCommand>(&*command)) {
                FUZZ_CHECK(std::isfinite(wait->seconds) && wait->seconds >= 0 && wait->seconds <= longest_wait);
            } else if (const auto* press = std::get_if<PressCommand>(&*command)) {
                check_key(press->key);
            } else if (const auto* click = std::get_if<ClickCommand>(&*command)) {
                // A click accepted lies on the screen.
                FUZZ_CHECK(click->x >= 0 && click->x < click_width && click->y >= 0 && click->y < click_height);
            } else {
                check_shot(std::get<ShotCommand>(*command).name);
            }
        } catch (const FatalError& error) {
            check_refusal(error.what());
        }
    }
    // The whole input as one key name.
    if (const std::optional<ScriptKey> key = parse_key_name(text)) check_key(*key);
    return 0;
}
