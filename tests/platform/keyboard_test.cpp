/*
 * Checks how a key press turns into either a hot key's number or text to be read, and how the
 * status byte follows the lock, Insert and modifier keys. A press first brings the status byte up
 * to date and is then compared with the registered hot keys. A match is returned from press;
 * otherwise the key's text waits until read takes it, oldest first. The case tables call key_text
 * directly or build a fresh Keyboard per case, so nothing carries over between cases. In the
 * longer tests the order of steps matters, because flags and unread keys persist from one step to
 * the next.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual_host.h"

namespace kav {
namespace {

using namespace testing::keys;

// Lock bits of the status byte. The tests below also use 0x08 for Alt, 0x04 for Ctrl, 0x03 for the
// two shifts and 0x80 for Insert mode.
constexpr std::uint8_t num = 0x20;
constexpr std::uint8_t caps = 0x40;
constexpr std::uint8_t scroll = 0x10;

// Text of a key without a character: a zero byte, then a code, so ext(0x12) is the bytes 0 and 18.
// Codes above 127 may turn negative in a signed char, but both sides of a comparison hold the same
// bits.
KeyText ext(std::uint8_t scan) { return KeyText{'\0', static_cast<char>(scan)}; }

TEST(KeyText, Translation) {
    struct Case {
        const char* what;
        KeyEvent key;
        // Lock bits only; Shift, Ctrl and Alt come in with the key event itself.
        std::uint8_t locks;
        KeyText text;
    };
    const Case cases[] = {
        {"letter", e, 0, "e"},
        {"umlaut", key(0x28, 0x84), 0, "\x84"},
        {"enter", key(0x1C, 13), 0, "\r"},
        {"Alt+letter", alt_e, 0, ext(0x12)},
        {"Alt+digit", with_alt(five), 0, ext(124)},
        {"Ctrl+C", with_ctrl(c), 0, "\x03"},
        {"Ctrl+Shift+C", with_ctrl(with_shift(key(0x2E, 'C'))), 0, "\x03"},
        {"Ctrl+5 gives nothing", with_ctrl(five), 0, ""},
        {"left arrow", left, 0, ext(0x4B)},
        {"F1", key(0x3B, 0), 0, ext(0x3B)},
        {"keypad 7, Num Lock on", keypad(0x47, '7'), num, "7"},
        {"keypad 7, Num Lock off", keypad(0x47, '7'), 0, ext(0x47)},
        {"keypad 7, Num Lock on, Shift", with_shift(keypad(0x47, '7')), num, ext(0x47)},
        {"keypad 7, Num Lock off, Shift", with_shift(keypad(0x47, '7')), 0, "7"},
        {"keypad 4, Num Lock off: left arrow", keypad(0x4B, '4'), caps, ext(0x4B)},
        {"keypad plus ignores Num Lock", keypad(0x4E, '+'), 0, "+"},
    };
    for (const Case& c : cases) {
        Keyboard keyboard{LockState{}};
        // Must come before the press: the text follows the locks in force when the key goes down,
        // so keypad 7 is "7" with 0x20 set and ext(0x47) without.
        keyboard.set_flags(c.locks);
        // No hot key is registered, so nullopt is due even for Ctrl+5, which has no text. The
        // result of press tells about hot keys, not about text.
        EXPECT_EQ(keyboard.press(c.key), std::nullopt) << c.what;
        EXPECT_EQ(keyboard.read(), c.text) << c.what;
    }
}

// Keys with Shift, Ctrl and Alt give what the PC BIOS's read-key service gives for them.
TEST(KeyText, ModifiedKeysGiveTheBiosCodes) {
    const KeyEvent f1 = key(0x3B, 0), f10 = key(0x44, 0), f11 = key(0x57, 0), f12 = key(0x58, 0);
    // These cursor keys share scan codes with the keypad: Home and keypad 7 are both 0x47. Only
    // the keypad mark and the character tell them apart.
    const KeyEvent right = key(0x4D, 0), home = key(0x47, 0), up = key(0x48, 0), pgup = key(0x49, 0);
    const KeyEvent end = key(0x4F, 0), down = key(0x50, 0), pgdn = key(0x51, 0), del = key(0x53, 0);
    const KeyEvent enter = key(0x1C, 13), esc = key(0x01, 27), backspace = key(0x0E, 8), tab = key(0x0F, 9);
    const KeyEvent one = key(0x02, '1'), two = key(0x03, '2'), three = key(0x04, '3'), six = key(0x07, '6');
    const KeyEvent zero = key(0x0B, '0'), minus = key(0x0C, '-'), equals = key(0x0D, '=');
    const KeyEvent space = key(0x39, ' '), bracket = key(0x1A, '['), semicolon = key(0x27, ';');
    // Same scan code as the bracket key but another character, to show that Ctrl goes by the key's
    // place: both must give "\x1B".
    const KeyEvent slash = key(0x35, '/'), ue = key(0x1A, 0x81);
    struct Case {
        const char* what;
        KeyEvent key;
        std::uint8_t flags;  // Num Lock off unless given
        KeyText text;
    };
    // The modifiers appear twice in a case, in the event and in the flags. Keep the two in step,
    // as they are after a real press.
    constexpr std::uint8_t shift = 0x02, ctrl = 0x04, alt = 0x08;
    // Several codes follow from the scan code. F1 to F10 (59 to 68) gain 25 with Shift, 35 with
    // Ctrl and 45 with Alt, so F10 gives 93, 103 and 113; F11 and F12 have codes of their own. Alt
    // adds 118 along the digit row: 1 is scan 2 and gives 120. Alt with a letter gives the bare
    // scan code, and with the grey Left, Home and Del keys the scan code plus 80.
    const Case cases[] = {
        {"Ctrl+Left", with_ctrl(left), ctrl, ext(115)},
        {"Ctrl+Right", with_ctrl(right), ctrl, ext(116)},
        {"Ctrl+End", with_ctrl(end), ctrl, ext(117)},
        {"Ctrl+PgDn", with_ctrl(pgdn), ctrl, ext(118)},
        {"Ctrl+Home", with_ctrl(home), ctrl, ext(119)},
        {"Ctrl+PgUp", with_ctrl(pgup), ctrl, ext(132)},
        {"Ctrl+Up", with_ctrl(up), ctrl, ext(141)},
        {"Ctrl+Down", with_ctrl(down), ctrl, ext(145)},
        {"Ctrl+Ins", with_ctrl(insert), ctrl, ext(146)},
        {"Ctrl+Del", with_ctrl(del), ctrl, ext(147)},
        {"Ctrl+keypad 4, Num Lock on", with_ctrl(keypad(0x4B, '4')), ctrl | num, ext(115)},
        {"Ctrl+keypad 5", with_ctrl(keypad(0x4C, '5')), ctrl, ext(143)},
        {"Ctrl+keypad *", with_ctrl(keypad(0x37, '*')), ctrl, ext(150)},
        {"Ctrl+keypad /", with_ctrl(keypad(0x35, '/')), ctrl, ext(149)},
        {"Ctrl+Enter", with_ctrl(enter), ctrl, "\n"},
        {"Ctrl+Esc", with_ctrl(esc), ctrl, "\x1B"},
        {"Ctrl+Backspace", with_ctrl(backspace), ctrl, "\x7F"},
        {"Ctrl+Tab", with_ctrl(tab), ctrl, ext(148)},
        {"Ctrl+Space", with_ctrl(space), ctrl, " "},
        {"Ctrl+2", with_ctrl(two), ctrl, ext(3)},
        {"Ctrl+6", with_ctrl(six), ctrl, "\x1E"},
        {"Ctrl+-", with_ctrl(minus), ctrl, "\x1F"},
        {"Ctrl+[", with_ctrl(bracket), ctrl, "\x1B"},
        {"Ctrl+ü, where [ is", with_ctrl(ue), ctrl, "\x1B"},
        {"Ctrl+1", with_ctrl(one), ctrl, ""},
        {"Ctrl+3", with_ctrl(three), ctrl, ""},
        {"Ctrl+0", with_ctrl(zero), ctrl, ""},
        {"Ctrl+=", with_ctrl(equals), ctrl, ""},
        {"Ctrl+;", with_ctrl(semicolon), ctrl, ""},
        {"Ctrl+/", with_ctrl(slash), ctrl, ""},
        {"Ctrl+Shift+C", with_ctrl(with_shift(key(0x2E, 'C'))), ctrl | shift, "\x03"},
        {"Alt+1", with_alt(one), alt, ext(120)},
        {"Alt+0", with_alt(zero), alt, ext(129)},
        {"Alt+-", with_alt(minus), alt, ext(130)},
        {"Alt+=", with_alt(equals), alt, ext(131)},
        {"Alt+Q", with_alt(key(0x10, 'q')), alt, ext(16)},
        {"Alt+M", with_alt(key(0x32, 'm')), alt, ext(50)},
        {"Alt+Esc", with_alt(esc), alt, ext(1)},
        {"Alt+Backspace", with_alt(backspace), alt, ext(14)},
        {"Alt+Tab", with_alt(tab), alt, ext(165)},
        {"Alt+Enter", with_alt(enter), alt, ext(28)},
        {"Alt+Space", with_alt(space), alt, " "},
        {"Alt+[", with_alt(bracket), alt, ext(26)},
        {"Alt+/", with_alt(slash), alt, ext(53)},
        {"Alt+Left", with_alt(left), alt, ext(155)},
        {"Alt+Home", with_alt(home), alt, ext(151)},
        {"Alt+Del", with_alt(del), alt, ext(163)},
        {"Alt+keypad 4", with_alt(keypad(0x4B, '4')), alt, ""},
        {"Alt+keypad 7, Num Lock on", with_alt(keypad(0x47, '7')), alt | num, ""},
        {"Alt+keypad -", with_alt(keypad(0x4A, '-')), alt, ext(74)},
        {"Alt+keypad /", with_alt(keypad(0x35, '/')), alt, ext(164)},
        {"Ctrl+Alt+E counts as Alt", with_ctrl(alt_e), ctrl | alt, ext(18)},
        {"F1", f1, 0, ext(59)},
        {"F10", f10, 0, ext(68)},
        {"F11", f11, 0, ext(133)},
        {"F12", f12, 0, ext(134)},
        {"Shift+F1", with_shift(f1), shift, ext(84)},
        {"Shift+F10", with_shift(f10), shift, ext(93)},
        {"Ctrl+F1", with_ctrl(f1), ctrl, ext(94)},
        {"Ctrl+F10", with_ctrl(f10), ctrl, ext(103)},
        {"Alt+F1", with_alt(f1), alt, ext(104)},
        {"Alt+F10", with_alt(f10), alt, ext(113)},
        {"Shift+F11", with_shift(f11), shift, ext(135)},
        {"Shift+F12", with_shift(f12), shift, ext(136)},
        {"Ctrl+F11", with_ctrl(f11), ctrl, ext(137)},
        {"Ctrl+F12", with_ctrl(f12), ctrl, ext(138)},
        {"Alt+F11", with_alt(f11), alt, ext(139)},
        {"Alt+F12", with_alt(f12), alt, ext(140)},
        {"Shift+Tab", with_shift(tab), shift, ext(15)},
        {"Shift+Left", with_shift(left), shift, ext(75)},
        {"Shift+Enter", with_shift(enter), shift, "\r"},
        {"keypad 5, Num Lock off", keypad(0x4C, '5'), 0, ""},
        {"keypad 5, Num Lock on", keypad(0x4C, '5'), num, "5"},
        {"Shift+keypad 5, Num Lock on", with_shift(keypad(0x4C, '5')), shift | num, ""},
        {"Shift+keypad 5, Num Lock off", with_shift(keypad(0x4C, '5')), shift, "5"},
        {"Shift+keypad 6, Num Lock on", with_shift(keypad(0x4D, '6')), shift | num, ext(77)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_text(c.key, c.flags), c.text) << c.what;
    }
}

TEST(Keyboard, AKeyThatGivesNothingTakesNoPlaceButMayBeAHotKey) {
    Keyboard keyboard{LockState{}};
    // The first argument is the key state (Ctrl), the second the scan code of the 3 key; that both
    // are 0x04 is chance. Matching goes by these two, so a key without text can still be a hot
    // key.
    const int ctrl_3 = keyboard.add_hot_key(0x04, 0x04);
    keyboard.press(with_ctrl(key(0x05, '4')));
    EXPECT_EQ(keyboard.read(), "");
    EXPECT_EQ(keyboard.press(with_ctrl(key(0x04, '3'))), ctrl_3);
}

TEST(Keyboard, HoldsFifteenKeysAndDropsTheSixteenth) {
    Keyboard keyboard{LockState{}};
    EXPECT_EQ(keyboard.read(), "");
    const std::string typed = "abcdefghijklmnop";  // 16 keys
    // One scan code serves for all sixteen letters, because the text of a plain key comes from its
    // character.
    for (char ch : typed) keyboard.press(key(0x1E, static_cast<std::uint8_t>(ch)));
    std::string read;
    // An empty text means that nothing is left to read, which is why a key without text must not
    // be stored: it would end this loop early.
    for (KeyText k; !(k = keyboard.read()).empty();) read += k;
    // A full buffer keeps the oldest keys and loses the new one: "a" to "o" are read back and "p"
    // is gone.
    EXPECT_EQ(read, typed.substr(0, 15));
    keyboard.press(key(0x1E, 'z'));
    EXPECT_EQ(keyboard.read(), "z") << "room again once read";
}

TEST(Keyboard, LockAndInsertKeysToggleTheStatusByte) {
    Keyboard keyboard{LockState{true, false, true}};
    EXPECT_EQ(keyboard.flags(), caps | scroll);
    // These presses carry no lock state of their own, so each one flips its bit: 0x50 loses 0x40
    // and gains 0x20, which leaves 0x30.
    keyboard.press(caps_lock);
    keyboard.press(num_lock);
    EXPECT_EQ(keyboard.flags(), num | scroll);
    keyboard.press(scroll_lock);
    EXPECT_EQ(keyboard.flags(), num);
    EXPECT_EQ(keyboard.read(), "") << "lock keys give no text";

    // Unlike the lock keys, Insert both flips its bit and leaves a text to read.
    keyboard.press(insert);
    EXPECT_EQ(keyboard.flags(), 0x80 | num);
    EXPECT_EQ(keyboard.read(), ext(0x52));
    keyboard.press(keypad(0x52, '0'));
    EXPECT_EQ(keyboard.read(), "0") << "keypad 0 with Num Lock is a digit";
    EXPECT_EQ(keyboard.flags(), 0x80 | num);
    // Keypad 0 has Insert's scan code and acts as Insert once Num Lock is off: 0xA0 drops to 0x80
    // here, and the next press clears that too.
    keyboard.press(num_lock);
    keyboard.press(keypad(0x52, '0'));
    EXPECT_EQ(keyboard.read(), ext(0x52)) << "and Insert without it";
    EXPECT_EQ(keyboard.flags(), 0);

    // Held keys are those of the latest press.
    keyboard.press(with_ctrl(with_alt(e)));
    EXPECT_EQ(keyboard.flags(), 0x08 | 0x04);
    // The modifier bits are replaced, not added to: 0x0C from Ctrl+Alt becomes 0x02.
    keyboard.press(with_shift(e));
    EXPECT_EQ(keyboard.flags(), 0x02);
    // Scan code 0x38 is the Alt key itself. It sets the flag but stores nothing, so the three
    // presses leave two texts, each fixed by the state at its own press.
    keyboard.press(with_alt(key(0x38, 0)));
    EXPECT_EQ(keyboard.flags(), 0x08);
    EXPECT_EQ(keyboard.read(), ext(0x12));
    EXPECT_EQ(keyboard.read(), "e");
    EXPECT_EQ(keyboard.read(), "") << "a shift key alone gives no text";
}

// Caps Lock and Num Lock count as part of the key state while Scroll Lock and Insert do not: for a
// hot key on 0x08, state 0x48 fails and 0x18 or 0x88 matches.
TEST(Keyboard, HotKeyMatchesOnlyItsExactKeyState) {
    struct Case {
        const char* what;
        std::vector<KeyEvent> before;  // lock keys pressed first
        KeyEvent press;
        bool matches;
    };
    const Case cases[] = {
        {"Alt+E alone", {}, alt_e, true},
        {"with Caps Lock", {caps_lock}, alt_e, false},
        {"with Num Lock", {num_lock}, alt_e, false},
        {"with Scroll Lock", {scroll_lock}, alt_e, true},
        {"in Insert mode", {insert}, alt_e, true},
        {"with Shift", {}, with_shift(alt_e), false},
        {"Ctrl+Alt", {}, with_ctrl(alt_e), false},
        {"E without Alt", {}, e, false},
        {"Alt+S is another key", {}, alt_s, false},
        {"Caps Lock on and off again", {caps_lock, caps_lock}, alt_e, true},
    };
    for (const Case& c : cases) {
        Keyboard keyboard{LockState{}};
        const int alt_e_key = keyboard.add_hot_key(0x08, 0x12);
        for (const KeyEvent& k : c.before) keyboard.press(k);
        // Insert has left a text in the buffer; without this emptying, the check below would read
        // it instead of the key under test.
        while (!keyboard.read().empty()) {
        }
        const std::optional<int> hit = keyboard.press(c.press);
        EXPECT_EQ(hit == std::optional<int>(alt_e_key), c.matches) << c.what;
        const KeyText text = keyboard.read();
        // This checks misses as well: a key that does not match must be readable. A new
        // non-matching case therefore needs a key that gives text.
        EXPECT_EQ(text.empty(), c.matches) << c.what << ": a match never reaches the buffer";
    }

    // Both shifts count as one state: a hot key made for Shift matches either.
    Keyboard keyboard{LockState{}};
    // 0x03 names both shift bits, while the press below sets only 0x02 and still has to match.
    const int shift_f1 = keyboard.add_hot_key(0x03, 0x3B);
    EXPECT_EQ(keyboard.add_hot_key(0x03, 0x3B), shift_f1) << "registering again keeps the one key";
    EXPECT_EQ(keyboard.press(with_shift(key(0x3B, 0))), shift_f1);
}

// Works on its own copy, so the shared key constants stay without locks.
KeyEvent with_locks(KeyEvent k, LockState locks) {
    k.locks = locks;
    return k;
}

// A host that knows its keyboard's locks sends them with every key, and the status byte takes
// them as they are: a lock key press lost or doubled on the way, or a lock changed while the
// window lacked the keyboard, leave no trace once the next key arrives.
TEST(Keyboard, TakesTheLocksThatComeWithAKey) {
    const LockState caps_on{true, false, false};
    Keyboard keyboard{LockState{}};
    const int alt_e_key = keyboard.add_hot_key(0x08, 0x12);
    keyboard.press(with_locks(caps_lock, caps_on));
    // Flipping the bit twice would end at 0; taking over the reported state leaves 0x40.
    keyboard.press(with_locks(caps_lock, caps_on));
    EXPECT_EQ(keyboard.flags(), caps) << "the same press twice";
    // The locks that come with a key count for that same key: the state is 0x48 before hot keys
    // are compared, so Alt+E goes to the buffer.
    EXPECT_EQ(keyboard.press(with_locks(alt_e, caps_on)), std::nullopt);
    EXPECT_EQ(keyboard.read(), ext(0x12));

    EXPECT_EQ(keyboard.press(with_locks(alt_e, LockState{})), alt_e_key) << "Caps Lock switched off elsewhere";
    EXPECT_EQ(keyboard.flags(), 0x08);
    // Num Lock arrives with this very press and already makes it a digit rather than Home.
    keyboard.press(with_locks(keypad(0x47, '7'), LockState{false, true, true}));
    EXPECT_EQ(keyboard.flags(), num | scroll);
    EXPECT_EQ(keyboard.read(), "7") << "Num Lock switched on elsewhere";

    // This event brings no locks, so 0x30 stays and 0x80 is added. The next key reports all locks
    // off, which clears 0x30 and leaves Insert alone.
    keyboard.press(insert);
    keyboard.press(with_locks(e, LockState{}));
    EXPECT_EQ(keyboard.flags(), 0x80) << "Insert is the keyboard's own";
}

TEST(Keyboard, CapsLockLetsAltEThroughAsAnExtendedKey) {
    Keyboard keyboard{LockState{true, false, false}};
    // The number is not kept, since with Caps Lock on from the start the press must not return it.
    keyboard.add_hot_key(0x08, 0x12);
    EXPECT_EQ(keyboard.press(alt_e), std::nullopt);
    const KeyText key = keyboard.read();
    EXPECT_EQ(key, ext(0x12));
    EXPECT_EQ(key_code(key), "0,18");
}

// Codes are written as unsigned decimal bytes joined by commas, so "\x84" is 132 and not -124.
// Lock names come in the fixed order caps, num, scroll, and bits that are not locks are left out:
// 0x8F gives an empty list.
TEST(KeyText, TraceCodesAndLockLists) {
    EXPECT_EQ(key_code("5"), "53");
    EXPECT_EQ(key_code("\x84"), "132");
    EXPECT_EQ(key_code(ext(75)), "0,75");
    const std::pair<std::uint8_t, const char*> lists[] = {
        {0, ""}, {caps, "caps"}, {num | scroll, "num,scroll"}, {0xFF, "caps,num,scroll"}, {0x8F, ""}};
    // The cast makes a failure print a number; a std::uint8_t would be streamed as a character.
    for (const auto& [flags, list] : lists) EXPECT_EQ(lock_list(flags), list) << int(flags);
    // Going through LockState keeps only the three lock bits, so 0xFF comes back as 0x70.
    EXPECT_EQ(lock_flags(locks_of(0xFF)), caps | num | scroll);
}

}  // namespace
}  // namespace kav
