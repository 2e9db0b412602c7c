// Recordings: any bytes are read as a recording, and one that reads is replayed against the game.
// Reading refuses with a message naming the line; the replay ends its normal way or with one
// parting, never touching the game's screen after the game has gone, never throwing out of the
// platform's teardown, and with its outputs' clock finite and never running backwards. Every
// message is printable and bounded, whatever the recording held, and every shot's file lies in
// the shots folder.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "shot_file_check.h"
#include "game/game.h"
#include "host/driven_host.h"
#include "host/session/recording_reader.h"
#include "host/clock/virtual_clock.h"
#include "host/session/session_replay.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"

namespace {

using namespace kav;

// The outputs a replay drives, checked instead of written.
class CheckedOutputs final : public DrivenHost, HostScreen, HostSpeaker, HostKeyboard, HostLog {
public:
    HostServices services() override { return {clock_, *this, *this, *this, *this}; }
    void attach_display(const Display& display) override { display_ = &display; }
    void detach_display(const Display&) override { display_ = nullptr; }
    void screen_changed() override {}
    void tone(int, double start, double end) override { FUZZ_CHECK(!std::isnan(start) && !std::isnan(end)); }
    void silence(double) override {}
    void attach_input(HostInput&) override {}
    void poll() override {}
    LockState locks() override { return {}; }
    void set_locks(LockState) override {}
    void console_output(std::string_view) override {}
    void trace(std::string_view) override {}
    void advance_clock(double time) override {
        FUZZ_CHECK(std::isfinite(time) && time >= clock_.now() && time <= latest_recorded_time);
        clock_.advance_to(time);
    }
    void take_shot(const std::string& name) override {
        FUZZ_CHECK(display_ != nullptr);
        check_shot_file(name);
        display_->render(pixels_);  // reads every pixel: a screen that has gone would show here
    }

private:
    const Display* display_ = nullptr;
    VirtualClock clock_{0};
    std::vector<std::uint32_t> pixels_;
};

void check_message(const std::string& message) {
    FUZZ_CHECK(message.starts_with("kavorimentas: "));
    FUZZ_CHECK(message.size() < 600);
    for (const char c : message) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

const FontSet& fonts() {
    static const FontSet loaded = load_fonts();
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RecordingBytes bytes = recording_in_memory(std::string(reinterpret_cast<const char*>(data), size));
    RecordingSummary summary;
    try {
        summary = read_recording(bytes, "fuzz.rec", check_shot_file);
    } catch (const FatalError& error) {
        check_message(error.what());
        return 0;
    }
    CheckedOutputs outputs;
    SessionReplay replay(summary, bytes, outputs, {});
    int status = 0;
    bool reported = false;
    try {
        PcOptions options;
        options.fonts = fonts();
        options.picture_path = {KAVORIMENTAS_PICTURE_DIR};
        Pc pc(replay.services(), std::move(options));
        Game game(pc, GameSettings{"https://example.org"});
        game.run_program();
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const FatalError& error) {
        check_message(error.what());
        status = 1;
        reported = true;
        replay.trace("exit 1");
    }
    const int result = replay.finish(status, reported);
    FUZZ_CHECK(result == 0 || result == 1 || result == status);
    for (const std::string& message : replay.messages()) check_message(message);
    return 0;
}
