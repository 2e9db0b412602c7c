#pragma once
// The window's keyboard: SDL's key and text events paired into one PC key press each, the
// layout's character for keys that bring no text, and the lock states as the host knows them.

#include <SDL.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/host.h"

namespace kav {

class SdlKeyboard {
public:
    using Deliver = std::function<void(const KeyEvent&)>;
    using ReadLocks = std::function<LockState()>;

    // `deliver` receives every complete key press.
    explicit SdlKeyboard(Deliver deliver);

    // Where each key press learns the keyboard's lock states: the desktop's own (X) record
    // when there is one. Without it they come from SDL's modifier state of the key event.
    void set_lock_source(ReadLocks read_locks) { read_locks_ = std::move(read_locks); }

    // A key press and a text input. Before any other event (a key press included) the host
    // calls other_event(), and after the queue's last event flush(): a key still waiting for
    // its text then gets none, and goes out with the layout's character.
    // `mod`: the Shift, Ctrl and Alt state of this key's own event (stamped_key_modifiers.h).
    void key_down(const SDL_KeyboardEvent& event, Uint16 mod);
    void text_input(const char* utf8);
    void other_event();
    void flush();
    // The next text input belongs to a key the host has taken for itself (the fullscreen key).
    void drop_next_text() { drop_next_text_ = true; }

    LockState locks() const { return locks_; }
    void set_locks(LockState locks) { locks_ = locks; }

private:
    void deliver(const KeyEvent& key) { deliver_(key); }
    void learn_locks(const SDL_KeyboardEvent& event);

    Deliver deliver_;
    ReadLocks read_locks_;
    LockState locks_;
    // A key whose character is still to come from the text input that follows it.
    std::optional<KeyEvent> pending_;
    SDL_Scancode pending_scancode_ = SDL_SCANCODE_UNKNOWN;
    // The next text input belongs to a key already delivered (with Alt, Ctrl, the keypad).
    bool drop_next_text_ = false;
};

// The layout's character for a key when no text input came with it (Ctrl, Alt, dead keys),
// in code page 437, 0 for none.
std::uint8_t layout_character(SDL_Scancode scancode, bool shift, bool caps);

}  // namespace kav
