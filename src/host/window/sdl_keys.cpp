/*
 * Translates SDL's physical key positions into the PC keyboard's scan codes through one constant
 * table. Three small constexpr builders fill the table's entries, one for keys whose character is
 * left open, one for keys with a fixed character or none, and one for the keypad. pc_key searches
 * the table and returns a copy of the match, or nothing for a key the table lacks. Nothing here
 * changes at run time, so calls need no order and share no mutable state.
 */
#include "host/window/sdl_keys.h"

#include <array>

namespace kav {

namespace {

struct Entry {
    SDL_Scancode sdl;
    PcKey pc;
};

// The character stays 0 and the last flag is set, because the same key gives different characters
// with Shift or under another layout; only the scan code is fixed by the position.
constexpr PcKey text_key(std::uint8_t scan) { return {scan, false, 0, true}; }
// The character is the same whatever the layout, such as 8 for Backspace or 13 for Return. It
// stays 0 for keys that produce none, such as Shift or F1.
constexpr PcKey plain_key(std::uint8_t scan, std::uint8_t character = 0) { return {scan, false, character, false}; }
// The second field tells keypad keys from the grey keys that share their scan codes: keypad 7
// becomes {0x47, true, '7', false}, while Home becomes {0x47, false, 0, false}.
constexpr PcKey keypad_key(std::uint8_t scan, std::uint8_t character) { return {scan, true, character, false}; }

// The size must match the number of rows. A larger one would compile and leave zeroed entries at
// the end, which match SDL_SCANCODE_UNKNOWN (0), so pc_key would return a key for it. Each SDL
// scancode stands once, but several share a PC code (both Ctrl keys give 0x1D), so the table
// cannot simply be read backwards.
constexpr std::array<Entry, 101> entries{{
    {SDL_SCANCODE_ESCAPE, plain_key(0x01, 27)},
    {SDL_SCANCODE_1, text_key(0x02)}, {SDL_SCANCODE_2, text_key(0x03)}, {SDL_SCANCODE_3, text_key(0x04)},
    {SDL_SCANCODE_4, text_key(0x05)}, {SDL_SCANCODE_5, text_key(0x06)}, {SDL_SCANCODE_6, text_key(0x07)},
    {SDL_SCANCODE_7, text_key(0x08)}, {SDL_SCANCODE_8, text_key(0x09)}, {SDL_SCANCODE_9, text_key(0x0A)},
    {SDL_SCANCODE_0, text_key(0x0B)}, {SDL_SCANCODE_MINUS, text_key(0x0C)}, {SDL_SCANCODE_EQUALS, text_key(0x0D)},
    {SDL_SCANCODE_BACKSPACE, plain_key(0x0E, 8)}, {SDL_SCANCODE_TAB, plain_key(0x0F, 9)},
    {SDL_SCANCODE_Q, text_key(0x10)}, {SDL_SCANCODE_W, text_key(0x11)}, {SDL_SCANCODE_E, text_key(0x12)},
    {SDL_SCANCODE_R, text_key(0x13)}, {SDL_SCANCODE_T, text_key(0x14)}, {SDL_SCANCODE_Y, text_key(0x15)},
    {SDL_SCANCODE_U, text_key(0x16)}, {SDL_SCANCODE_I, text_key(0x17)}, {SDL_SCANCODE_O, text_key(0x18)},
    {SDL_SCANCODE_P, text_key(0x19)}, {SDL_SCANCODE_LEFTBRACKET, text_key(0x1A)},
    {SDL_SCANCODE_RIGHTBRACKET, text_key(0x1B)}, {SDL_SCANCODE_RETURN, plain_key(0x1C, 13)},
    {SDL_SCANCODE_LCTRL, plain_key(0x1D)}, {SDL_SCANCODE_RCTRL, plain_key(0x1D)},
    {SDL_SCANCODE_A, text_key(0x1E)}, {SDL_SCANCODE_S, text_key(0x1F)}, {SDL_SCANCODE_D, text_key(0x20)},
    {SDL_SCANCODE_F, text_key(0x21)}, {SDL_SCANCODE_G, text_key(0x22)}, {SDL_SCANCODE_H, text_key(0x23)},
    {SDL_SCANCODE_J, text_key(0x24)}, {SDL_SCANCODE_K, text_key(0x25)}, {SDL_SCANCODE_L, text_key(0x26)},
    {SDL_SCANCODE_SEMICOLON, text_key(0x27)}, {SDL_SCANCODE_APOSTROPHE, text_key(0x28)},
    {SDL_SCANCODE_GRAVE, text_key(0x29)}, {SDL_SCANCODE_LSHIFT, plain_key(0x2A)},
    {SDL_SCANCODE_BACKSLASH, text_key(0x2B)}, {SDL_SCANCODE_NONUSHASH, text_key(0x2B)},
    {SDL_SCANCODE_Z, text_key(0x2C)}, {SDL_SCANCODE_X, text_key(0x2D)}, {SDL_SCANCODE_C, text_key(0x2E)},
    {SDL_SCANCODE_V, text_key(0x2F)}, {SDL_SCANCODE_B, text_key(0x30)}, {SDL_SCANCODE_N, text_key(0x31)},
    {SDL_SCANCODE_M, text_key(0x32)}, {SDL_SCANCODE_COMMA, text_key(0x33)}, {SDL_SCANCODE_PERIOD, text_key(0x34)},
    {SDL_SCANCODE_SLASH, text_key(0x35)}, {SDL_SCANCODE_RSHIFT, plain_key(0x36)},
    {SDL_SCANCODE_KP_MULTIPLY, keypad_key(0x37, '*')},
    {SDL_SCANCODE_LALT, plain_key(0x38)}, {SDL_SCANCODE_RALT, plain_key(0x38)},
    {SDL_SCANCODE_SPACE, text_key(0x39)}, {SDL_SCANCODE_CAPSLOCK, plain_key(0x3A)},
    {SDL_SCANCODE_F1, plain_key(0x3B)}, {SDL_SCANCODE_F2, plain_key(0x3C)}, {SDL_SCANCODE_F3, plain_key(0x3D)},
    {SDL_SCANCODE_F4, plain_key(0x3E)}, {SDL_SCANCODE_F5, plain_key(0x3F)}, {SDL_SCANCODE_F6, plain_key(0x40)},
    {SDL_SCANCODE_F7, plain_key(0x41)}, {SDL_SCANCODE_F8, plain_key(0x42)}, {SDL_SCANCODE_F9, plain_key(0x43)},
    {SDL_SCANCODE_F10, plain_key(0x44)}, {SDL_SCANCODE_NUMLOCKCLEAR, plain_key(0x45)},
    {SDL_SCANCODE_SCROLLLOCK, plain_key(0x46)},
    {SDL_SCANCODE_KP_7, keypad_key(0x47, '7')}, {SDL_SCANCODE_KP_8, keypad_key(0x48, '8')},
    {SDL_SCANCODE_KP_9, keypad_key(0x49, '9')}, {SDL_SCANCODE_KP_MINUS, keypad_key(0x4A, '-')},
    {SDL_SCANCODE_KP_4, keypad_key(0x4B, '4')}, {SDL_SCANCODE_KP_5, keypad_key(0x4C, '5')},
    {SDL_SCANCODE_KP_6, keypad_key(0x4D, '6')}, {SDL_SCANCODE_KP_PLUS, keypad_key(0x4E, '+')},
    {SDL_SCANCODE_KP_1, keypad_key(0x4F, '1')}, {SDL_SCANCODE_KP_2, keypad_key(0x50, '2')},
    {SDL_SCANCODE_KP_3, keypad_key(0x51, '3')}, {SDL_SCANCODE_KP_0, keypad_key(0x52, '0')},
    {SDL_SCANCODE_KP_PERIOD, keypad_key(0x53, '.')},
    {SDL_SCANCODE_NONUSBACKSLASH, text_key(0x56)},
    {SDL_SCANCODE_F11, plain_key(0x57)}, {SDL_SCANCODE_F12, plain_key(0x58)},
    // The grey keys beside the keypad report the keypad's scan codes (without the E0 prefix).
    {SDL_SCANCODE_KP_ENTER, plain_key(0x1C, 13)}, {SDL_SCANCODE_KP_DIVIDE, keypad_key(0x35, '/')},
    {SDL_SCANCODE_HOME, plain_key(0x47)}, {SDL_SCANCODE_UP, plain_key(0x48)},
    {SDL_SCANCODE_PAGEUP, plain_key(0x49)}, {SDL_SCANCODE_LEFT, plain_key(0x4B)},
    {SDL_SCANCODE_RIGHT, plain_key(0x4D)}, {SDL_SCANCODE_END, plain_key(0x4F)},
    {SDL_SCANCODE_DOWN, plain_key(0x50)}, {SDL_SCANCODE_PAGEDOWN, plain_key(0x51)},
    {SDL_SCANCODE_INSERT, plain_key(0x52)}, {SDL_SCANCODE_DELETE, plain_key(0x53)},
}};

}  // namespace

std::optional<PcKey> pc_key(SDL_Scancode scancode) {
    for (const Entry& e : entries) {
        if (e.sdl == scancode) return e.pc;
    }
    // Keys without a row, such as Pause or the GUI keys, end here, so callers must check the
    // result before using it.
    return std::nullopt;
}

}  // namespace kav
