#include "host/keyboard/sdl_keyboard.h"

#include <string>
#include <utility>

#include "host/keyboard/sdl_keys.h"
#include "platform/code_page_437.h"

namespace kav {

std::uint8_t layout_character(SDL_Scancode scancode, bool shift, bool caps) {
    const SDL_Keycode code = SDL_GetKeyFromScancode(scancode);
    if (code <= 0 || code >= 0x110000 || (code & SDLK_SCANCODE_MASK) != 0) return 0;
    char32_t c = static_cast<char32_t>(code);
    const bool letter = c >= 'a' && c <= 'z';
    if (letter && shift != caps) c = c - 'a' + 'A';
    if (c >= 0x80) {
        std::string utf8;
        append_utf8(utf8, c);
        const std::string cp437 = to_cp437(utf8);
        return cp437.size() == 1 ? static_cast<std::uint8_t>(cp437[0]) : 0;
    }
    return c >= 0x20 && c < 0x7F ? static_cast<std::uint8_t>(c) : 0;
}

SdlKeyboard::SdlKeyboard(Deliver deliver) : deliver_(std::move(deliver)) {}

void SdlKeyboard::other_event() {
    flush();
    drop_next_text_ = false;
}

void SdlKeyboard::flush() {
    if (!pending_) return;
    KeyEvent key = *pending_;
    pending_.reset();
    key.character = layout_character(pending_scancode_, key.shift, locks_.caps);
    drop_next_text_ = true;
    deliver(key);
}

// The lock states are read afresh for every key rather than counted from lock key presses:
// SDL takes a lock key pressed and released within one clock reading for a held key's repeat,
// while the keyboard toggles all the same, and locks changed in another window send nothing.
void SdlKeyboard::learn_locks(const SDL_KeyboardEvent& event) {
    if (read_locks_) {
        locks_ = read_locks_();
        return;
    }
    const Uint16 mod = event.keysym.mod;
    locks_ = LockState{(mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0, (mod & KMOD_SCROLL) != 0};
}

void SdlKeyboard::key_down(const SDL_KeyboardEvent& event, Uint16 mod) {
    const SDL_Scancode scancode = event.keysym.scancode;
    const std::optional<PcKey> pc = pc_key_of(scancode);
    if (!pc) return;
    learn_locks(event);

    KeyEvent key;
    key.locks = locks_;
    key.scan = pc->scan;
    key.keypad = pc->keypad;
    key.shift = (mod & KMOD_SHIFT) != 0;
    key.ctrl = (mod & KMOD_CTRL) != 0;
    key.alt = (mod & KMOD_ALT) != 0;
    if (pc->gives_text && !key.ctrl && !key.alt) {
        pending_ = key;
        pending_scancode_ = scancode;
        return;
    }
    key.character = pc->fixed_character;
    if (pc->gives_text) key.character = layout_character(scancode, key.shift, locks_.caps);
    // With Alt or Ctrl, or on the keypad, SDL may still send text: the key is complete as it is.
    drop_next_text_ = pc->gives_text || pc->keypad;
    deliver(key);
}

void SdlKeyboard::text_input(const char* utf8) {
    const bool drop = drop_next_text_ && !pending_;
    drop_next_text_ = false;
    if (drop) return;
    const std::string cp437 = to_cp437(utf8);
    if (cp437.empty()) return;
    std::size_t first = 0;
    if (pending_) {
        KeyEvent key = *pending_;
        pending_.reset();
        key.character = static_cast<std::uint8_t>(cp437[0]);
        deliver(key);
        first = 1;
    }
    // Text without a key of its own (a composed character): delivered as characters alone.
    for (std::size_t i = first; i < cp437.size(); ++i) {
        KeyEvent key;
        key.character = static_cast<std::uint8_t>(cp437[i]);
        deliver(key);
    }
}

}  // namespace kav
