#include "host/keyboard/browser_keys.h"

#include <array>
#include <string>

#include "platform/code_page_437.h"

namespace kav {

namespace {

// The PC's keys by the names of the UI Events KeyboardEvent code values. The ISO key left of Z
// is IntlBackslash; the key left of Enter on an ISO keyboard (# on a German one) is reported as
// Backslash.
constexpr std::array<BrowserKeyCode, 101> entries{{
    {"Escape", pc_key::esc},
    {"Digit1", pc_key::digit_1}, {"Digit2", pc_key::digit_2}, {"Digit3", pc_key::digit_3},
    {"Digit4", pc_key::digit_4}, {"Digit5", pc_key::digit_5}, {"Digit6", pc_key::digit_6},
    {"Digit7", pc_key::digit_7}, {"Digit8", pc_key::digit_8}, {"Digit9", pc_key::digit_9},
    {"Digit0", pc_key::digit_0}, {"Minus", pc_key::minus}, {"Equal", pc_key::equals},
    {"Backspace", pc_key::backspace}, {"Tab", pc_key::tab},
    {"KeyQ", pc_key::q}, {"KeyW", pc_key::w}, {"KeyE", pc_key::e},
    {"KeyR", pc_key::r}, {"KeyT", pc_key::t}, {"KeyY", pc_key::y},
    {"KeyU", pc_key::u}, {"KeyI", pc_key::i}, {"KeyO", pc_key::o},
    {"KeyP", pc_key::p}, {"BracketLeft", pc_key::left_bracket},
    {"BracketRight", pc_key::right_bracket}, {"Enter", pc_key::enter},
    {"ControlLeft", pc_key::ctrl}, {"ControlRight", pc_key::ctrl},
    {"KeyA", pc_key::a}, {"KeyS", pc_key::s}, {"KeyD", pc_key::d},
    {"KeyF", pc_key::f}, {"KeyG", pc_key::g}, {"KeyH", pc_key::h},
    {"KeyJ", pc_key::j}, {"KeyK", pc_key::k}, {"KeyL", pc_key::l},
    {"Semicolon", pc_key::semicolon}, {"Quote", pc_key::apostrophe},
    {"Backquote", pc_key::grave}, {"ShiftLeft", pc_key::left_shift},
    {"Backslash", pc_key::backslash}, {"IntlHash", pc_key::backslash},
    {"KeyZ", pc_key::z}, {"KeyX", pc_key::x}, {"KeyC", pc_key::c},
    {"KeyV", pc_key::v}, {"KeyB", pc_key::b}, {"KeyN", pc_key::n},
    {"KeyM", pc_key::m}, {"Comma", pc_key::comma}, {"Period", pc_key::period},
    {"Slash", pc_key::slash}, {"ShiftRight", pc_key::right_shift},
    {"NumpadMultiply", pc_key::keypad_multiply},
    {"AltLeft", pc_key::alt}, {"AltRight", pc_key::alt},
    {"Space", pc_key::space}, {"CapsLock", pc_key::caps_lock},
    {"F1", pc_key::f1}, {"F2", pc_key::f2}, {"F3", pc_key::f3},
    {"F4", pc_key::f4}, {"F5", pc_key::f5}, {"F6", pc_key::f6},
    {"F7", pc_key::f7}, {"F8", pc_key::f8}, {"F9", pc_key::f9},
    {"F10", pc_key::f10}, {"NumLock", pc_key::num_lock},
    {"ScrollLock", pc_key::scroll_lock},
    {"Numpad7", pc_key::keypad_7}, {"Numpad8", pc_key::keypad_8},
    {"Numpad9", pc_key::keypad_9}, {"NumpadSubtract", pc_key::keypad_minus},
    {"Numpad4", pc_key::keypad_4}, {"Numpad5", pc_key::keypad_5},
    {"Numpad6", pc_key::keypad_6}, {"NumpadAdd", pc_key::keypad_plus},
    {"Numpad1", pc_key::keypad_1}, {"Numpad2", pc_key::keypad_2},
    {"Numpad3", pc_key::keypad_3}, {"Numpad0", pc_key::keypad_0},
    {"NumpadDecimal", pc_key::keypad_decimal},
    {"IntlBackslash", pc_key::iso_backslash},
    {"F11", pc_key::f11}, {"F12", pc_key::f12},
    {"NumpadEnter", pc_key::keypad_enter}, {"NumpadDivide", pc_key::keypad_divide},
    {"Home", pc_key::home}, {"ArrowUp", pc_key::up},
    {"PageUp", pc_key::page_up}, {"ArrowLeft", pc_key::left},
    {"ArrowRight", pc_key::right}, {"End", pc_key::end},
    {"ArrowDown", pc_key::down}, {"PageDown", pc_key::page_down},
    {"Insert", pc_key::insert}, {"Delete", pc_key::del},
}};

std::optional<PcKey> pc_key_of(std::string_view code) {
    for (const BrowserKeyCode& e : entries) {
        if (e.code == code) return e.pc;
    }
    return std::nullopt;
}

// The code page 437 character of a key value that is one character ("a", "Ä", "ß"); named
// values ("Dead", "Unidentified", "Enter") give none.
std::uint8_t layout_character(std::string_view key) {
    std::size_t pos = 0;
    const char32_t c = decode_utf8(key, pos);
    if (key.empty() || pos != key.size() || c < 0x20 || c == 0x7F || c == 0xFFFD) return 0;
    const std::string cp437 = to_cp437(key);
    return cp437.size() == 1 ? static_cast<std::uint8_t>(cp437[0]) : 0;
}

// The key values a keypad key has with the browser's Num Lock off: the cursor keys' names.
bool is_cursor_name(std::string_view key) {
    constexpr std::array<std::string_view, 11> names{"Home",     "End",    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
                                                     "PageUp",   "PageDown", "Insert", "Delete",   "Clear"};
    for (const std::string_view name : names) {
        if (key == name) return true;
    }
    return false;
}

}  // namespace

std::span<const BrowserKeyCode> browser_key_codes() { return entries; }

std::optional<KeyEvent> browser_key(std::string_view code, std::string_view key, const BrowserModifiers& modifiers) {
    const std::optional<PcKey> pc = pc_key_of(code);
    if (!pc) return std::nullopt;
    KeyEvent event;
    event.scan = pc->scan;
    event.keypad = pc->keypad;
    event.shift = modifiers.shift;
    event.ctrl = modifiers.ctrl;
    event.alt = modifiers.alt;
    // The browser has already applied the layout, Shift and Caps Lock to the key value, with
    // Ctrl and Alt too ("a" for Alt+A), as the window's layout lookup does.
    event.character = pc->gives_text ? layout_character(key) : pc->fixed_character;
    // The keypad follows the browser's own Num Lock, which its key value shows: a digit (or the
    // point) is that character, a cursor key's name that cursor key. So the status byte's Num
    // Lock plays no part, and can stay off for the hot keys (see web_host.cpp).
    if (pc->keypad) {
        if (const std::uint8_t character = layout_character(key)) {
            event.keypad = false;
            event.character = character;
        } else if (is_cursor_name(key)) {
            event.keypad = false;
            event.character = 0;
        }
    }
    return event;
}

}  // namespace kav
