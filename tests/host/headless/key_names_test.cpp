/*
 * Checks how a key's name in a script becomes a keyboard event. parse_key_name turns the name into
 * a ScriptKey or refuses it, key_event combines that key with the current lock states into scan
 * code, character and modifiers, and locks_after gives the lock states that follow the press. The
 * tables therefore pair names with lock states, since one name can give different characters.
 */
#include <gtest/gtest.h>

#include "host/headless/key_names.h"

namespace kav {
namespace {

struct KeyCase {
    std::string_view name;
    // The locks in force when the key is pressed; the expected event depends on them.
    LockState locks;
    KeyEvent expected;
};

constexpr LockState no_locks{};
constexpr LockState caps_on{true, false, false};

// The flags are in the order Shift, Ctrl, Alt, keypad, so a keypad case has to spell out three
// false values before its true.
KeyEvent ev(std::uint8_t scan, std::uint8_t character, bool shift = false, bool ctrl = false, bool alt = false,
            bool keypad = false) {
    KeyEvent e;
    e.scan = scan;
    e.character = character;
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    e.keypad = keypad;
    return e;
}

// Compares the six fields that ev() fills; a field added there has to be added here and in
// describe() too, or a difference in it goes unnoticed.
bool same(const KeyEvent& a, const KeyEvent& b) {
    return a.scan == b.scan && a.character == b.character && a.keypad == b.keypad && a.shift == b.shift &&
           a.ctrl == b.ctrl && a.alt == b.alt;
}

std::string describe(const KeyEvent& e) {
    char text[96];
    // The character is printed as a number because many expected ones are control codes, zero or
    // bytes beyond ASCII.
    std::snprintf(text, sizeof text, "scan %02X char %d keypad %d shift %d ctrl %d alt %d", e.scan, e.character,
                  e.keypad, e.shift, e.ctrl, e.alt);
    return text;
}

TEST(KeyNames, NamesGiveScanCodesAndCharacters) {
    // Letters sit where a US keyboard has them (z is 0x2C), umlauts and ß where a German one does,
    // and their characters are code page 437 bytes, such as 0x84 for ä. In "alt++" the last plus
    // is the key, and it brings Shift with it. "kp4" and "left" share scan code 0x4B; the keypad
    // flag and the character tell them apart.
    const KeyCase cases[] = {
        {"1", no_locks, ev(0x02, '1')},
        {"0", no_locks, ev(0x0B, '0')},
        {"5", caps_on, ev(0x06, '5')},
        {"q", no_locks, ev(0x10, 'q')},
        {"j", no_locks, ev(0x24, 'j')},
        {"z", no_locks, ev(0x2C, 'z')},
        {"J", no_locks, ev(0x24, 'J', true)},
        {"j", caps_on, ev(0x24, 'J')},             // Caps Lock makes a letter upper case ...
        {"J", caps_on, ev(0x24, 'j', true)},       // ... and Shift undoes it
        {"shift+j", no_locks, ev(0x24, 'J', true)},
        {"shift+5", no_locks, ev(0x06, '%', true)},
        {"shift+5", caps_on, ev(0x06, '%', true)},  // Caps Lock leaves the digits alone
        {"%", no_locks, ev(0x06, '%', true)},
        {"?", no_locks, ev(0x35, '?', true)},
        {"ä", no_locks, ev(0x28, 0x84)},
        {"Ä", no_locks, ev(0x28, 0x8E, true)},
        {"ö", caps_on, ev(0x27, 0x99)},
        {"ü", no_locks, ev(0x1A, 0x81)},
        {"ß", caps_on, ev(0x0C, 0xE1)},
        {"alt+e", no_locks, ev(0x12, 'e', false, false, true)},
        {"alt+s", caps_on, ev(0x1F, 'S', false, false, true)},
        {"ctrl+shift+alt+c", no_locks, ev(0x2E, 'C', true, true, true)},
        {"alt++", no_locks, ev(0x0D, '+', true, false, true)},
        {"enter", no_locks, ev(0x1C, 13)},
        {"esc", no_locks, ev(0x01, 27)},
        {"space", no_locks, ev(0x39, 32)},
        {"backspace", no_locks, ev(0x0E, 8)},
        {"tab", no_locks, ev(0x0F, 9)},
        {"left", no_locks, ev(0x4B, 0)},
        {"right", no_locks, ev(0x4D, 0)},
        {"up", no_locks, ev(0x48, 0)},
        {"down", no_locks, ev(0x50, 0)},
        {"home", no_locks, ev(0x47, 0)},
        {"end", no_locks, ev(0x4F, 0)},
        {"pgup", no_locks, ev(0x49, 0)},
        {"pgdn", no_locks, ev(0x51, 0)},
        {"ins", no_locks, ev(0x52, 0)},
        {"del", no_locks, ev(0x53, 0)},
        {"f1", no_locks, ev(0x3B, 0)},
        {"f10", no_locks, ev(0x44, 0)},
        {"f11", no_locks, ev(0x57, 0)},
        {"f12", no_locks, ev(0x58, 0)},
        {"kp0", no_locks, ev(0x52, '0', false, false, false, true)},
        {"kp4", no_locks, ev(0x4B, '4', false, false, false, true)},
        {"kp5", no_locks, ev(0x4C, '5', false, false, false, true)},
        {"kp9", no_locks, ev(0x49, '9', false, false, false, true)},
        {"capslock", no_locks, ev(0x3A, 0)},
        {"numlock", no_locks, ev(0x45, 0)},
        {"scrolllock", no_locks, ev(0x46, 0)},
    };
    for (const KeyCase& c : cases) {
        const std::optional<ScriptKey> key = parse_key_name(c.name);
        // Has to stop the test on failure, since the next line dereferences the key.
        ASSERT_TRUE(key) << c.name;
        const KeyEvent got = key_event(*key, c.locks);
        EXPECT_TRUE(same(got, c.expected)) << c.name << ": got " << describe(got) << ", expected "
                                           << describe(c.expected);
    }
}

TEST(KeyNames, UnknownNamesAreRefused) {
    // Key words are matched in lower case, f13 and kp10 lie just past the accepted f12 and kp9,
    // and a modifier needs a valid key after it.
    for (std::string_view name : {"", "ENTER", "f13", "kp10", "meta+a", "alt+", "alt+nokey", "ab", "é", "\x01"}) {
        EXPECT_FALSE(parse_key_name(name)) << name;
    }
}

TEST(KeyNames, LockKeysToggleOnlyTheirOwnLock) {
    // Starts with a mixture, so that both directions show: capslock turns its lock off, numlock
    // turns its lock on, and the other two stay as they were.
    const LockState start{true, false, true};
    EXPECT_EQ(locks_after(*parse_key_name("capslock"), start), (LockState{false, false, true}));
    EXPECT_EQ(locks_after(*parse_key_name("numlock"), start), (LockState{true, true, true}));
    EXPECT_EQ(locks_after(*parse_key_name("scrolllock"), start), (LockState{true, false, false}));
    EXPECT_EQ(locks_after(*parse_key_name("shift+a"), start), start);
}

}  // namespace
}  // namespace kav
