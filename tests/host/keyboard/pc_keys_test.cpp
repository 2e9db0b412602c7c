#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/headless/key_names.h"
#include "host/keyboard/browser_keys.h"
#include "host/keyboard/sdl_keys.h"
#include "platform/pc_keys.h"

namespace kav {
namespace {

// The PC's keys that a table reaches, found by position (scan code and keypad).
using Reached = std::set<std::size_t>;

// The index in pc_keys of the key at `scan` (on the keypad or not), or pc_keys.size().
std::size_t pc_key_index(std::uint8_t scan, bool keypad) {
    const auto found = std::find_if(pc_keys.begin(), pc_keys.end(),
                                    [&](const PcKey& k) { return k.scan == scan && k.keypad == keypad; });
    return static_cast<std::size_t>(found - pc_keys.begin());
}

std::string describe(std::size_t index) {
    const PcKey& k = pc_keys[index];
    return "scan " + std::to_string(k.scan) + (k.keypad ? " on the keypad" : "");
}

TEST(PcKeys, EachPositionOnce) {
    for (std::size_t i = 0; i < pc_keys.size(); ++i) {
        EXPECT_NE(pc_keys[i].scan, 0) << i;
        EXPECT_EQ(pc_key_index(pc_keys[i].scan, pc_keys[i].keypad), i) << describe(i);
        EXPECT_FALSE(pc_keys[i].gives_text && pc_keys[i].fixed_character != 0) << describe(i);
    }
}

// Every entry of every host's table is one of the PC's keys, exactly as the PC key table has
// it; the window and the browser reach every PC key, the script every key but those it writes
// as prefixes and the few it has no name for.
TEST(PcKeys, EveryHostTableMapsOntoThePcKeys) {
    Reached window;
    std::set<int> sdl_seen;
    for (const SdlKey& entry : sdl_keys()) {
        EXPECT_TRUE(sdl_seen.insert(entry.sdl).second) << SDL_GetScancodeName(entry.sdl) << " twice";
        const std::size_t i = pc_key_index(entry.pc.scan, entry.pc.keypad);
        ASSERT_LT(i, pc_keys.size()) << SDL_GetScancodeName(entry.sdl);
        EXPECT_EQ(entry.pc, pc_keys[i]) << SDL_GetScancodeName(entry.sdl);
        EXPECT_EQ(pc_key_of(entry.sdl), entry.pc) << SDL_GetScancodeName(entry.sdl);
        window.insert(i);
    }

    Reached browser;
    std::set<std::string_view> codes_seen;
    for (const BrowserKeyCode& entry : browser_key_codes()) {
        EXPECT_TRUE(codes_seen.insert(entry.code).second) << entry.code << " twice";
        const std::size_t i = pc_key_index(entry.pc.scan, entry.pc.keypad);
        ASSERT_LT(i, pc_keys.size()) << entry.code;
        EXPECT_EQ(entry.pc, pc_keys[i]) << entry.code;
        const std::optional<KeyEvent> event = browser_key(entry.code, "Unidentified", {});
        ASSERT_TRUE(event) << entry.code;
        EXPECT_EQ(event->scan, entry.pc.scan) << entry.code;
        browser.insert(i);
    }

    Reached script;
    for (const std::string& name : script_key_names()) {
        const std::optional<ScriptKey> key = parse_key_name(name);
        ASSERT_TRUE(key) << name;
        const std::size_t i = pc_key_index(key->scan, key->keypad);
        ASSERT_LT(i, pc_keys.size()) << name;
        if (pc_keys[i].gives_text) {
            EXPECT_NE(key->plain, 0) << name;
        } else {
            EXPECT_EQ(key->plain, pc_keys[i].fixed_character) << name;
        }
        script.insert(i);
    }

    Reached all;
    for (std::size_t i = 0; i < pc_keys.size(); ++i) all.insert(i);
    EXPECT_EQ(window, all);
    EXPECT_EQ(browser, all);
    Reached unnamed;
    for (const PcKey& k : {pc_key::ctrl, pc_key::left_shift, pc_key::right_shift, pc_key::alt,
                           pc_key::keypad_multiply, pc_key::keypad_minus, pc_key::keypad_plus,
                           pc_key::keypad_decimal, pc_key::keypad_divide, pc_key::iso_backslash}) {
        unnamed.insert(pc_key_index(k.scan, k.keypad));
    }
    Reached script_and_unnamed = script;
    script_and_unnamed.insert(unnamed.begin(), unnamed.end());
    EXPECT_EQ(script_and_unnamed, all);
    for (const std::size_t i : unnamed) EXPECT_FALSE(script.count(i)) << describe(i) << " has a name now";
}

}  // namespace
}  // namespace kav
