#include <gtest/gtest.h>

#include "host/keyboard/sdl_keys.h"
#include "host/keyboard/browser_keys.h"
#include "platform/keyboard.h"

namespace kav {
namespace {

// The page must report a key at the same position with the same scan code as the window. Both
// tables are walked against the PC's keys elsewhere; these are the keys whose names differ most
// between the browser and SDL, or that share a scan code with another key.
TEST(WebKeys, PageKeysMatchTheWindowsKeysByPosition) {
    struct Pair {
        const char* code;
        SDL_Scancode sdl;
    };
    const Pair pairs[] = {
        {"Quote", SDL_SCANCODE_APOSTROPHE}, {"Backquote", SDL_SCANCODE_GRAVE}, {"IntlHash", SDL_SCANCODE_NONUSHASH},
        {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH}, {"ControlRight", SDL_SCANCODE_RCTRL},
        {"AltRight", SDL_SCANCODE_RALT}, {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR}, {"Numpad7", SDL_SCANCODE_KP_7},
        {"Home", SDL_SCANCODE_HOME}, {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD}, {"Delete", SDL_SCANCODE_DELETE},
        {"NumpadEnter", SDL_SCANCODE_KP_ENTER}, {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE}, {"Slash", SDL_SCANCODE_SLASH},
    };
    for (const Pair& p : pairs) {
        const std::optional<PcKey> window = pc_key_of(p.sdl);
        const std::optional<KeyEvent> page = browser_key(p.code, "Unidentified", {});
        ASSERT_TRUE(window) << p.code;
        ASSERT_TRUE(page) << p.code;
        EXPECT_EQ(page->scan, window->scan) << p.code;
        EXPECT_EQ(page->keypad, window->keypad) << p.code;
        if (!window->gives_text) {
            EXPECT_EQ(page->character, window->fixed_character) << p.code;
        }
    }
}

// The character comes from the key value the browser resolved with the layout, Shift and Caps
// Lock; the modifiers and the lock states come along as the event reported them.
TEST(WebKeys, CharacterAndModifiersFromTheEvent) {
    struct Case {
        const char* code;
        const char* key;
        BrowserModifiers modifiers;
        std::uint8_t scan;
        std::uint8_t character;
    };
    BrowserModifiers shift;
    shift.shift = true;
    BrowserModifiers alt;
    alt.alt = true;
    BrowserModifiers ctrl;
    ctrl.ctrl = true;
    BrowserModifiers caps;
    caps.locks.caps = true;
    const Case cases[] = {
        {"KeyA", "a", {}, 0x1E, 'a'},
        {"KeyA", "A", shift, 0x1E, 'A'},
        {"KeyA", "A", caps, 0x1E, 'A'},
        {"KeyE", "e", alt, 0x12, 'e'},        // Alt+E: the platform makes it "\0" and the scan code
        {"KeyC", "c", ctrl, 0x2E, 'c'},       // Ctrl+C: the platform makes it the control code
        {"KeyY", "z", {}, 0x15, 'z'},         // a German layout's Z sits where a US keyboard has Y
        {"Quote", "ä", {}, 0x28, 0x84},
        {"Quote", "Ä", shift, 0x28, 0x8E},
        {"Semicolon", "ö", {}, 0x27, 0x94},
        {"BracketLeft", "ü", {}, 0x1A, 0x81},
        {"Minus", "ß", {}, 0x0C, 0xE1},
        {"Space", " ", {}, 0x39, ' '},
        {"Equal", "Dead", {}, 0x0D, 0},       // a dead key gives its character with the next key
        {"Digit2", "Unidentified", {}, 0x03, 0},
        {"Enter", "Enter", {}, 0x1C, 13},
        {"ArrowLeft", "ArrowLeft", {}, 0x4B, 0},
    };
    for (const Case& c : cases) {
        const std::optional<KeyEvent> event = browser_key(c.code, c.key, c.modifiers);
        ASSERT_TRUE(event) << c.code << " " << c.key;
        EXPECT_EQ(event->scan, c.scan) << c.code << " " << c.key;
        EXPECT_EQ(event->character, c.character) << c.code << " " << c.key;
        EXPECT_EQ(event->shift, c.modifiers.shift) << c.code;
        EXPECT_EQ(event->ctrl, c.modifiers.ctrl) << c.code;
        EXPECT_EQ(event->alt, c.modifiers.alt) << c.code;
    }
}

// The keypad means what the browser's own Num Lock makes it, read from the key value, with the
// page's status byte as it always is there (Num Lock off): a digit, or the cursor key.
TEST(WebKeys, TheKeypadFollowsTheBrowsersNumLock) {
    struct Case {
        const char* code;
        const char* key;
        KeyText text;
    };
    const auto extended = [](int scan) { return KeyText{'\0', static_cast<char>(scan)}; };
    const Case cases[] = {
        {"Numpad7", "7", "7"},           {"Numpad7", "Home", extended(0x47)},
        {"Numpad5", "5", "5"},           {"Numpad5", "Clear", extended(0x4C)},
        {"Numpad6", "6", "6"},           {"Numpad6", "ArrowRight", extended(0x4D)},
        {"NumpadDecimal", ".", "."},     {"NumpadDecimal", "Delete", extended(0x53)},
        {"NumpadDecimal", ",", ","},     // a German keypad's comma
        {"NumpadMultiply", "*", "*"},    {"Numpad0", "Insert", extended(0x52)},
        {"Numpad7", "Unidentified", extended(0x47)},  // no word from the browser: the status byte decides
    };
    for (const Case& c : cases) {
        const std::optional<KeyEvent> event = browser_key(c.code, c.key, {});
        ASSERT_TRUE(event) << c.code << " " << c.key;
        EXPECT_EQ(key_text(*event, 0), c.text) << c.code << " " << c.key;
    }
}

TEST(WebKeys, KeysThePcKeyboardLacksGiveNothing) {
    for (const char* code : {"MetaLeft", "ContextMenu", "AudioVolumeUp", "F13", "", "keya"}) {
        EXPECT_FALSE(browser_key(code, "x", {})) << code;
    }
}

}  // namespace
}  // namespace kav
