#pragma once
// A browser's key event as the PC keyboard's key press: KeyboardEvent.code (the key's
// position) gives the set-1 scan code, KeyboardEvent.key the layout's character.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/host.h"
#include "platform/pc_keys.h"

namespace kav {

// What the page reports with a key event, besides its code and key.
struct BrowserModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    LockState locks;  // getModifierState of CapsLock, NumLock, ScrollLock
};

struct BrowserKeyCode {
    std::string_view code;  // KeyboardEvent.code
    PcKey pc;
};

// Every KeyboardEvent.code the PC keyboard has, with its PC key.
std::span<const BrowserKeyCode> browser_key_codes();

// The key press for a keydown event, or nothing for a key the PC keyboard lacks (the Windows
// keys, media keys, ...).
std::optional<KeyEvent> browser_key(std::string_view code, std::string_view key, const BrowserModifiers& modifiers);

}  // namespace kav
