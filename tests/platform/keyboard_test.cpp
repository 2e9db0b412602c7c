#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual_host.h"

namespace kav {
namespace {

using namespace testing::keys;

constexpr std::uint8_t num = 0x20;
constexpr std::uint8_t caps = 0x40;
constexpr std::uint8_t scroll = 0x10;

KeyText ext(std::uint8_t scan) { return KeyText{'\0', static_cast<char>(scan)}; }

TEST(KeyText, Translation) {
    struct Case {
        const char* what;
        KeyEvent key;
        std::uint8_t locks;
        KeyText text;
    };
    const Case cases[] = {
        {"letter", e, 0, "e"},
        {"umlaut", key(0x28, 0x84), 0, "\x84"},
        {"enter", key(0x1C, 13), 0, "\r"},
        {"Alt+letter", alt_e, 0, ext(0x12)},
        {"Alt+digit", with_alt(five), 0, ext(0x06)},
        {"Ctrl+C", with_ctrl(c), 0, "\x03"},
        {"Ctrl+Shift+C", with_ctrl(with_shift(key(0x2E, 'C'))), 0, "\x03"},
        {"Ctrl+digit keeps its character", with_ctrl(five), 0, "5"},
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
        keyboard.set_flags(c.locks);
        EXPECT_EQ(keyboard.press(c.key), std::nullopt) << c.what;
        EXPECT_EQ(keyboard.read(), c.text) << c.what;
    }
}

TEST(Keyboard, HoldsFifteenKeysAndDropsTheSixteenth) {
    Keyboard keyboard{LockState{}};
    EXPECT_EQ(keyboard.read(), "");
    const std::string typed = "abcdefghijklmnop";  // 16 keys
    for (char ch : typed) keyboard.press(key(0x1E, static_cast<std::uint8_t>(ch)));
    std::string read;
    for (KeyText k; !(k = keyboard.read()).empty();) read += k;
    EXPECT_EQ(read, typed.substr(0, 15));
    keyboard.press(key(0x1E, 'z'));
    EXPECT_EQ(keyboard.read(), "z") << "room again once read";
}

TEST(Keyboard, LockAndInsertKeysToggleTheStatusByte) {
    Keyboard keyboard{LockState{true, false, true}};
    EXPECT_EQ(keyboard.flags(), caps | scroll);
    keyboard.press(caps_lock);
    keyboard.press(num_lock);
    EXPECT_EQ(keyboard.flags(), num | scroll);
    keyboard.press(scroll_lock);
    EXPECT_EQ(keyboard.flags(), num);
    EXPECT_EQ(keyboard.read(), "") << "lock keys give no text";

    keyboard.press(insert);
    EXPECT_EQ(keyboard.flags(), 0x80 | num);
    EXPECT_EQ(keyboard.read(), ext(0x52));
    keyboard.press(keypad(0x52, '0'));
    EXPECT_EQ(keyboard.read(), "0") << "keypad 0 with Num Lock is a digit";
    EXPECT_EQ(keyboard.flags(), 0x80 | num);
    keyboard.press(num_lock);
    keyboard.press(keypad(0x52, '0'));
    EXPECT_EQ(keyboard.read(), ext(0x52)) << "and Insert without it";
    EXPECT_EQ(keyboard.flags(), 0);

    // Held keys are those of the latest press.
    keyboard.press(with_ctrl(with_alt(e)));
    EXPECT_EQ(keyboard.flags(), 0x08 | 0x04);
    keyboard.press(with_shift(e));
    EXPECT_EQ(keyboard.flags(), 0x02);
    keyboard.press(with_alt(key(0x38, 0)));
    EXPECT_EQ(keyboard.flags(), 0x08);
    EXPECT_EQ(keyboard.read(), ext(0x12));
    EXPECT_EQ(keyboard.read(), "e");
    EXPECT_EQ(keyboard.read(), "") << "a shift key alone gives no text";
}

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
        while (!keyboard.read().empty()) {
        }
        const std::optional<int> hit = keyboard.press(c.press);
        EXPECT_EQ(hit == std::optional<int>(alt_e_key), c.matches) << c.what;
        const KeyText text = keyboard.read();
        EXPECT_EQ(text.empty(), c.matches) << c.what << ": a match never reaches the buffer";
    }

    // Both shifts count as one state: a hot key made for Shift matches either.
    Keyboard keyboard{LockState{}};
    const int shift_f1 = keyboard.add_hot_key(0x03, 0x3B);
    EXPECT_EQ(keyboard.add_hot_key(0x03, 0x3B), shift_f1) << "registering again keeps the one key";
    EXPECT_EQ(keyboard.press(with_shift(key(0x3B, 0))), shift_f1);
}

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
    keyboard.press(with_locks(caps_lock, caps_on));
    EXPECT_EQ(keyboard.flags(), caps) << "the same press twice";
    EXPECT_EQ(keyboard.press(with_locks(alt_e, caps_on)), std::nullopt);
    EXPECT_EQ(keyboard.read(), ext(0x12));

    EXPECT_EQ(keyboard.press(with_locks(alt_e, LockState{})), alt_e_key) << "Caps Lock switched off elsewhere";
    EXPECT_EQ(keyboard.flags(), 0x08);
    keyboard.press(with_locks(keypad(0x47, '7'), LockState{false, true, true}));
    EXPECT_EQ(keyboard.flags(), num | scroll);
    EXPECT_EQ(keyboard.read(), "7") << "Num Lock switched on elsewhere";

    keyboard.press(insert);
    keyboard.press(with_locks(e, LockState{}));
    EXPECT_EQ(keyboard.flags(), 0x80) << "Insert is the keyboard's own";
}

TEST(Keyboard, CapsLockLetsAltEThroughAsAnExtendedKey) {
    Keyboard keyboard{LockState{true, false, false}};
    keyboard.add_hot_key(0x08, 0x12);
    EXPECT_EQ(keyboard.press(alt_e), std::nullopt);
    const KeyText key = keyboard.read();
    EXPECT_EQ(key, ext(0x12));
    EXPECT_EQ(key_code(key), "0,18");
}

TEST(KeyText, TraceCodesAndLockLists) {
    EXPECT_EQ(key_code("5"), "53");
    EXPECT_EQ(key_code("\x84"), "132");
    EXPECT_EQ(key_code(ext(75)), "0,75");
    const std::pair<std::uint8_t, const char*> lists[] = {
        {0, ""}, {caps, "caps"}, {num | scroll, "num,scroll"}, {0xFF, "caps,num,scroll"}, {0x8F, ""}};
    for (const auto& [flags, list] : lists) EXPECT_EQ(lock_list(flags), list) << int(flags);
    EXPECT_EQ(lock_flags(locks_of(0xFF)), caps | num | scroll);
}

TEST(DueHandlers, RunInOrderAndNestOnlyAcrossKeys) {
    DueHandlers due;
    std::vector<std::string> log;
    // Handler 1 makes itself and handler 2 due while it runs, then takes a step.
    bool first_run = true;
    due.set(1, [&] {
        log.push_back("1 begins");
        if (first_run) {
            first_run = false;
            due.make_due(1);
            due.make_due(2);
            due.run_due();  // a step inside the handler
        }
        log.push_back("1 ends");
    });
    due.set(2, [&] { log.push_back("2"); });
    due.set(3, [&] { log.push_back("3"); });
    due.make_due(3);
    due.make_due(1);
    due.run_due();
    EXPECT_EQ(log, (std::vector<std::string>{"3", "1 begins", "2", "1 ends", "1 begins", "1 ends"}));
    EXPECT_FALSE(due.is_due(1));
}

TEST(DueHandlers, AHandlerThatNeverReturnsLeavesNothingRunning) {
    DueHandlers due;
    int runs = 0;
    due.set(0, [&] {
        ++runs;
        throw 1;
    });
    due.make_due(0);
    EXPECT_THROW(due.run_due(), int);
    due.make_due(0);
    EXPECT_THROW(due.run_due(), int) << "the handler is not still counted as running";
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace kav
