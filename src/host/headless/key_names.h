#pragma once
// Key names of the headless script ("j", "J", "ä", "enter", "alt+e", "kp7", "capslock") and
// the key presses they stand for on a PC keyboard with German umlauts at their own positions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace kav {

enum class LockKey { none, caps, num, scroll };

// A key as the script names it, before the host's lock state gives it its character.
struct ScriptKey {
    std::uint8_t scan = 0;
    std::uint8_t plain = 0;    // character without Shift (cp437), 0 for none
    std::uint8_t shifted = 0;  // character with Shift
    bool letter = false;       // Caps Lock swaps plain and shifted
    bool keypad = false;
    LockKey lock = LockKey::none;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

// Parses a key name with optional "alt+", "ctrl+", "shift+" prefixes; nullopt if unknown.
std::optional<ScriptKey> parse_key_name(std::string_view name);

// Every key name a script may use, without prefixes ("1", "!", "ä", "Ä", "enter", "kp7", ...).
std::vector<std::string> script_key_names();

// The lock state after pressing `key` (lock keys toggle their own lock).
LockState locks_after(const ScriptKey& key, LockState locks);

// The event the keyboard reports for `key` while the host's locks are `locks` (for a lock
// key: the locks after its press).
KeyEvent key_event(const ScriptKey& key, LockState locks);

}  // namespace kav
