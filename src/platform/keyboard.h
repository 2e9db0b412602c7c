#pragma once
// The emulated keyboard: the BIOS status byte, the buffer of waiting keys, the translation of a
// host's key press into the text read_key gives, and the hot keys (their handlers run through
// platform/due_handlers.h).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/key_codes.h"
#include "platform/pc_keys.h"

namespace kav {

// The lock keys recorded in a status byte, and the status byte bits for them.
LockState locks_of(std::uint8_t flags);
std::uint8_t lock_flags(LockState locks);
// "caps,num,scroll" or any part of it, in that order; empty for no lock.
std::string lock_list(std::uint8_t flags);
// Reads such a list back, in any order and subset, "" for none; nullopt if malformed.
std::optional<LockState> parse_locks(std::string_view text);

// The text a key press gives under the status byte `flags`, as the PC BIOS's read-key service
// gives it: one table of every key with Shift, Ctrl and Alt (Alt counting before Ctrl, Ctrl
// before Shift), e.g. Ctrl+Left "\0" 115, Ctrl+Enter 10, Alt+1 "\0" 120, F11 "\0" 133, Shift+F1
// "\0" 84; Ctrl with a letter gives its control code. A keypad digit gives its character when
// Num Lock and Shift differ, else its cursor key's code; a key without a character of its own
// gives "\0" and its scan code. Empty for a key the BIOS gives nothing for (Ctrl+3, Alt with a
// keypad digit): such a key reaches no one, though it may still be a hot key.
KeyText key_text(const KeyEvent& key, std::uint8_t flags);
// The key state a hot key is compared with: Scroll Lock and Insert cleared, and both shift
// bits set when either shift is held.
std::uint8_t hot_key_state(std::uint8_t flags);
// How a key shows in the trace: its decimal character code, or "0,SCAN" for an extended key.
std::string key_code(const KeyText& key);

class Keyboard {
public:
    static constexpr std::size_t buffer_places = 15;

    explicit Keyboard(LockState locks);

    std::uint8_t flags() const { return flags_; }
    void set_flags(std::uint8_t flags) { flags_ = flags; }

    // Registers a hot key and gives its number; the same state and scan code give the same number.
    int add_hot_key(std::uint8_t state, std::uint8_t scan);

    // Takes one press: updates the status byte (held keys and, see KeyEvent, locks), then gives the number of the hot key it matches,
    // or puts its text into the buffer (a full buffer drops it) and gives nullopt.
    std::optional<int> press(const KeyEvent& key);

    // Puts a key's text into the buffer as if it had been typed (a full buffer drops it), with
    // no hot key and no change to the status byte: how a tap on the screen gives its keys.
    void type(const KeyText& text);

    // "" or the oldest waiting key.
    KeyText read();
    bool empty() const { return buffer_.empty(); }

private:
    struct HotKey {
        std::uint8_t state;
        std::uint8_t scan;
    };

    std::uint8_t flags_;
    std::deque<KeyText> buffer_;
    std::vector<HotKey> hot_keys_;
};

}  // namespace kav
