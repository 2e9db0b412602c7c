/*
 * Resolves a script key name and an SDL key name for the same position, each through its own
 * lookup, and compares scan code, keypad flag and, where the key gives no text, the character.
 */
#include <gtest/gtest.h>

#include "host/headless/key_names.h"
#include "host/keyboard/sdl_keys.h"

namespace kav {
namespace {

// The window and the headless script must report a key at the same position with the same
// scan code: the two tables are written independently and checked against each other here.
TEST(SdlKeys, WindowKeysMatchTheScriptsKeysByPosition) {
    struct Pair {
        std::string_view script_name;
        const char* sdl_name;
    };
    // SDL names a scancode after its place on a US keyboard, so ö stands beside ; and ß beside -.
    // The script's z and y are paired with SDL's Z and Y, not swapped as on a German keyboard.
    const Pair pairs[] = {
        {"1", "1"}, {"0", "0"}, {"q", "Q"}, {"p", "P"}, {"a", "A"}, {"e", "E"}, {"s", "S"}, {"j", "J"},
        {"n", "N"}, {"z", "Z"}, {"y", "Y"}, {"m", "M"}, {"ö", ";"}, {"ä", "'"}, {"ü", "["}, {"ß", "-"},
        {"enter", "Return"}, {"esc", "Escape"}, {"space", "Space"}, {"backspace", "Backspace"},
        {"tab", "Tab"}, {"left", "Left"}, {"right", "Right"}, {"up", "Up"}, {"down", "Down"},
        {"home", "Home"}, {"end", "End"}, {"pgup", "PageUp"}, {"pgdn", "PageDown"}, {"ins", "Insert"},
        {"del", "Delete"}, {"f1", "F1"}, {"f10", "F10"}, {"f11", "F11"}, {"f12", "F12"},
        {"kp0", "Keypad 0"}, {"kp1", "Keypad 1"}, {"kp5", "Keypad 5"}, {"kp7", "Keypad 7"},
        {"kp9", "Keypad 9"}, {"capslock", "CapsLock"}, {"numlock", "Numlock"}, {"scrolllock", "ScrollLock"},
    };
    for (const Pair& p : pairs) {
        const SDL_Scancode scancode = SDL_GetScancodeFromName(p.sdl_name);
        ASSERT_NE(scancode, SDL_SCANCODE_UNKNOWN) << p.sdl_name;
        const std::optional<PcKey> window = pc_key_of(scancode);
        const std::optional<ScriptKey> script = parse_key_name(p.script_name);
        ASSERT_TRUE(window) << p.sdl_name;
        ASSERT_TRUE(script) << p.script_name;
        EXPECT_EQ(window->scan, script->scan) << p.script_name;
        EXPECT_EQ(window->keypad, script->keypad) << p.script_name;
        // A text key has no fixed character in the PC key table, while the script's plain
        // character for it is not zero, so comparing the two would fail for q.
        if (!window->gives_text) {
            EXPECT_EQ(window->fixed_character, script->plain) << p.script_name;
        }
    }
}

}  // namespace
}  // namespace kav
