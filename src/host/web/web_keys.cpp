#include "host/web/web_keys.h"

#include <array>
#include <string>

#include "platform/cp437.h"

namespace kav {

namespace {

struct PcKey {
    std::uint8_t scan = 0;
    bool keypad = false;
    // The character the key always gives (Enter, Esc, the keypad's Num Lock digits), or 0 when it
    // comes from the layout (gives_text) or the key has none.
    std::uint8_t fixed_character = 0;
    bool gives_text = false;
};

struct Entry {
    std::string_view code;
    PcKey pc;
};

constexpr PcKey text_key(std::uint8_t scan) { return {scan, false, 0, true}; }
constexpr PcKey plain_key(std::uint8_t scan, std::uint8_t character = 0) { return {scan, false, character, false}; }
constexpr PcKey keypad_key(std::uint8_t scan, std::uint8_t character) { return {scan, true, character, false}; }

// The same positions and scan codes as the window's table, by the names of the UI Events
// KeyboardEvent code values. The ISO key left of Z is IntlBackslash; the key left of Enter on an
// ISO keyboard (# on a German one) is reported as Backslash.
constexpr std::array<Entry, 101> entries{{
    {"Escape", plain_key(0x01, 27)},
    {"Digit1", text_key(0x02)}, {"Digit2", text_key(0x03)}, {"Digit3", text_key(0x04)},
    {"Digit4", text_key(0x05)}, {"Digit5", text_key(0x06)}, {"Digit6", text_key(0x07)},
    {"Digit7", text_key(0x08)}, {"Digit8", text_key(0x09)}, {"Digit9", text_key(0x0A)},
    {"Digit0", text_key(0x0B)}, {"Minus", text_key(0x0C)}, {"Equal", text_key(0x0D)},
    {"Backspace", plain_key(0x0E, 8)}, {"Tab", plain_key(0x0F, 9)},
    {"KeyQ", text_key(0x10)}, {"KeyW", text_key(0x11)}, {"KeyE", text_key(0x12)},
    {"KeyR", text_key(0x13)}, {"KeyT", text_key(0x14)}, {"KeyY", text_key(0x15)},
    {"KeyU", text_key(0x16)}, {"KeyI", text_key(0x17)}, {"KeyO", text_key(0x18)},
    {"KeyP", text_key(0x19)}, {"BracketLeft", text_key(0x1A)},
    {"BracketRight", text_key(0x1B)}, {"Enter", plain_key(0x1C, 13)},
    {"ControlLeft", plain_key(0x1D)}, {"ControlRight", plain_key(0x1D)},
    {"KeyA", text_key(0x1E)}, {"KeyS", text_key(0x1F)}, {"KeyD", text_key(0x20)},
    {"KeyF", text_key(0x21)}, {"KeyG", text_key(0x22)}, {"KeyH", text_key(0x23)},
    {"KeyJ", text_key(0x24)}, {"KeyK", text_key(0x25)}, {"KeyL", text_key(0x26)},
    {"Semicolon", text_key(0x27)}, {"Quote", text_key(0x28)},
    {"Backquote", text_key(0x29)}, {"ShiftLeft", plain_key(0x2A)},
    {"Backslash", text_key(0x2B)}, {"IntlHash", text_key(0x2B)},
    {"KeyZ", text_key(0x2C)}, {"KeyX", text_key(0x2D)}, {"KeyC", text_key(0x2E)},
    {"KeyV", text_key(0x2F)}, {"KeyB", text_key(0x30)}, {"KeyN", text_key(0x31)},
    {"KeyM", text_key(0x32)}, {"Comma", text_key(0x33)}, {"Period", text_key(0x34)},
    {"Slash", text_key(0x35)}, {"ShiftRight", plain_key(0x36)},
    {"NumpadMultiply", keypad_key(0x37, '*')},
    {"AltLeft", plain_key(0x38)}, {"AltRight", plain_key(0x38)},
    {"Space", text_key(0x39)}, {"CapsLock", plain_key(0x3A)},
    {"F1", plain_key(0x3B)}, {"F2", plain_key(0x3C)}, {"F3", plain_key(0x3D)},
    {"F4", plain_key(0x3E)}, {"F5", plain_key(0x3F)}, {"F6", plain_key(0x40)},
    {"F7", plain_key(0x41)}, {"F8", plain_key(0x42)}, {"F9", plain_key(0x43)},
    {"F10", plain_key(0x44)}, {"NumLock", plain_key(0x45)},
    {"ScrollLock", plain_key(0x46)},
    {"Numpad7", keypad_key(0x47, '7')}, {"Numpad8", keypad_key(0x48, '8')},
    {"Numpad9", keypad_key(0x49, '9')}, {"NumpadSubtract", keypad_key(0x4A, '-')},
    {"Numpad4", keypad_key(0x4B, '4')}, {"Numpad5", keypad_key(0x4C, '5')},
    {"Numpad6", keypad_key(0x4D, '6')}, {"NumpadAdd", keypad_key(0x4E, '+')},
    {"Numpad1", keypad_key(0x4F, '1')}, {"Numpad2", keypad_key(0x50, '2')},
    {"Numpad3", keypad_key(0x51, '3')}, {"Numpad0", keypad_key(0x52, '0')},
    {"NumpadDecimal", keypad_key(0x53, '.')},
    {"IntlBackslash", text_key(0x56)},
    {"F11", plain_key(0x57)}, {"F12", plain_key(0x58)},
    // The grey keys beside the keypad report the keypad's scan codes (without the E0 prefix).
    {"NumpadEnter", plain_key(0x1C, 13)}, {"NumpadDivide", keypad_key(0x35, '/')},
    {"Home", plain_key(0x47)}, {"ArrowUp", plain_key(0x48)},
    {"PageUp", plain_key(0x49)}, {"ArrowLeft", plain_key(0x4B)},
    {"ArrowRight", plain_key(0x4D)}, {"End", plain_key(0x4F)},
    {"ArrowDown", plain_key(0x50)}, {"PageDown", plain_key(0x51)},
    {"Insert", plain_key(0x52)}, {"Delete", plain_key(0x53)},
}};

std::optional<PcKey> pc_key(std::string_view code) {
    for (const Entry& e : entries) {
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

std::optional<KeyEvent> browser_key(std::string_view code, std::string_view key, const BrowserModifiers& modifiers) {
    const std::optional<PcKey> pc = pc_key(code);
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
