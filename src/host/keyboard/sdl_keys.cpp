/*
 * Translates SDL key positions into PC keys through one constant table, which is either handed out
 * whole or searched for a single scan code. SdlKeyboard::key_down starts with that search and
 * drops a key that has no entry, so the table decides which keys can reach the program at all.
 * Nothing here depends on the keyboard layout or on the modifiers held.
 */
#include "host/keyboard/sdl_keys.h"

#include <array>

namespace kav {

namespace {

// Entries go by position, not by the letter printed on the key: on a German keyboard the key
// labelled Z arrives as SDL_SCANCODE_Y and becomes pc_key::y, while its character is found
// separately. Each SDL code stands here once, but a PC key may stand twice: both Ctrl keys, both
// Alt keys, and BACKSLASH with NONUSHASH share one, so the way back from a PC key is ambiguous.
// The array size must grow with the entries: too small does not compile, and too large leaves
// zeroed entries that would match SDL_SCANCODE_UNKNOWN.
constexpr std::array<SdlKey, 101> entries{{
    {SDL_SCANCODE_ESCAPE, pc_key::esc},
    {SDL_SCANCODE_1, pc_key::digit_1}, {SDL_SCANCODE_2, pc_key::digit_2}, {SDL_SCANCODE_3, pc_key::digit_3},
    {SDL_SCANCODE_4, pc_key::digit_4}, {SDL_SCANCODE_5, pc_key::digit_5}, {SDL_SCANCODE_6, pc_key::digit_6},
    {SDL_SCANCODE_7, pc_key::digit_7}, {SDL_SCANCODE_8, pc_key::digit_8}, {SDL_SCANCODE_9, pc_key::digit_9},
    {SDL_SCANCODE_0, pc_key::digit_0}, {SDL_SCANCODE_MINUS, pc_key::minus}, {SDL_SCANCODE_EQUALS, pc_key::equals},
    {SDL_SCANCODE_BACKSPACE, pc_key::backspace}, {SDL_SCANCODE_TAB, pc_key::tab},
    {SDL_SCANCODE_Q, pc_key::q}, {SDL_SCANCODE_W, pc_key::w}, {SDL_SCANCODE_E, pc_key::e},
    {SDL_SCANCODE_R, pc_key::r}, {SDL_SCANCODE_T, pc_key::t}, {SDL_SCANCODE_Y, pc_key::y},
    {SDL_SCANCODE_U, pc_key::u}, {SDL_SCANCODE_I, pc_key::i}, {SDL_SCANCODE_O, pc_key::o},
    {SDL_SCANCODE_P, pc_key::p}, {SDL_SCANCODE_LEFTBRACKET, pc_key::left_bracket},
    {SDL_SCANCODE_RIGHTBRACKET, pc_key::right_bracket}, {SDL_SCANCODE_RETURN, pc_key::enter},
    {SDL_SCANCODE_LCTRL, pc_key::ctrl}, {SDL_SCANCODE_RCTRL, pc_key::ctrl},
    {SDL_SCANCODE_A, pc_key::a}, {SDL_SCANCODE_S, pc_key::s}, {SDL_SCANCODE_D, pc_key::d},
    {SDL_SCANCODE_F, pc_key::f}, {SDL_SCANCODE_G, pc_key::g}, {SDL_SCANCODE_H, pc_key::h},
    {SDL_SCANCODE_J, pc_key::j}, {SDL_SCANCODE_K, pc_key::k}, {SDL_SCANCODE_L, pc_key::l},
    {SDL_SCANCODE_SEMICOLON, pc_key::semicolon}, {SDL_SCANCODE_APOSTROPHE, pc_key::apostrophe},
    {SDL_SCANCODE_GRAVE, pc_key::grave}, {SDL_SCANCODE_LSHIFT, pc_key::left_shift},
    {SDL_SCANCODE_BACKSLASH, pc_key::backslash}, {SDL_SCANCODE_NONUSHASH, pc_key::backslash},
    {SDL_SCANCODE_Z, pc_key::z}, {SDL_SCANCODE_X, pc_key::x}, {SDL_SCANCODE_C, pc_key::c},
    {SDL_SCANCODE_V, pc_key::v}, {SDL_SCANCODE_B, pc_key::b}, {SDL_SCANCODE_N, pc_key::n},
    {SDL_SCANCODE_M, pc_key::m}, {SDL_SCANCODE_COMMA, pc_key::comma}, {SDL_SCANCODE_PERIOD, pc_key::period},
    {SDL_SCANCODE_SLASH, pc_key::slash}, {SDL_SCANCODE_RSHIFT, pc_key::right_shift},
    {SDL_SCANCODE_KP_MULTIPLY, pc_key::keypad_multiply},
    {SDL_SCANCODE_LALT, pc_key::alt}, {SDL_SCANCODE_RALT, pc_key::alt},
    {SDL_SCANCODE_SPACE, pc_key::space}, {SDL_SCANCODE_CAPSLOCK, pc_key::caps_lock},
    {SDL_SCANCODE_F1, pc_key::f1}, {SDL_SCANCODE_F2, pc_key::f2}, {SDL_SCANCODE_F3, pc_key::f3},
    {SDL_SCANCODE_F4, pc_key::f4}, {SDL_SCANCODE_F5, pc_key::f5}, {SDL_SCANCODE_F6, pc_key::f6},
    {SDL_SCANCODE_F7, pc_key::f7}, {SDL_SCANCODE_F8, pc_key::f8}, {SDL_SCANCODE_F9, pc_key::f9},
    {SDL_SCANCODE_F10, pc_key::f10}, {SDL_SCANCODE_NUMLOCKCLEAR, pc_key::num_lock},
    {SDL_SCANCODE_SCROLLLOCK, pc_key::scroll_lock},
    {SDL_SCANCODE_KP_7, pc_key::keypad_7}, {SDL_SCANCODE_KP_8, pc_key::keypad_8},
    {SDL_SCANCODE_KP_9, pc_key::keypad_9}, {SDL_SCANCODE_KP_MINUS, pc_key::keypad_minus},
    {SDL_SCANCODE_KP_4, pc_key::keypad_4}, {SDL_SCANCODE_KP_5, pc_key::keypad_5},
    {SDL_SCANCODE_KP_6, pc_key::keypad_6}, {SDL_SCANCODE_KP_PLUS, pc_key::keypad_plus},
    {SDL_SCANCODE_KP_1, pc_key::keypad_1}, {SDL_SCANCODE_KP_2, pc_key::keypad_2},
    {SDL_SCANCODE_KP_3, pc_key::keypad_3}, {SDL_SCANCODE_KP_0, pc_key::keypad_0},
    {SDL_SCANCODE_KP_PERIOD, pc_key::keypad_decimal},
    {SDL_SCANCODE_NONUSBACKSLASH, pc_key::iso_backslash},
    {SDL_SCANCODE_F11, pc_key::f11}, {SDL_SCANCODE_F12, pc_key::f12},
    {SDL_SCANCODE_KP_ENTER, pc_key::keypad_enter}, {SDL_SCANCODE_KP_DIVIDE, pc_key::keypad_divide},
    {SDL_SCANCODE_HOME, pc_key::home}, {SDL_SCANCODE_UP, pc_key::up},
    {SDL_SCANCODE_PAGEUP, pc_key::page_up}, {SDL_SCANCODE_LEFT, pc_key::left},
    {SDL_SCANCODE_RIGHT, pc_key::right}, {SDL_SCANCODE_END, pc_key::end},
    {SDL_SCANCODE_DOWN, pc_key::down}, {SDL_SCANCODE_PAGEDOWN, pc_key::page_down},
    {SDL_SCANCODE_INSERT, pc_key::insert}, {SDL_SCANCODE_DELETE, pc_key::del},
}};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const SdlKey> sdl_keys() { return entries; }

// A linear search is enough, as it runs once per key press over about a hundred entries.
std::optional<PcKey> pc_key_of(SDL_Scancode scancode) {
    for (const SdlKey& e : entries) {
        if (e.sdl == scancode) return e.pc;
    }
    // Keys such as the Windows and media keys end here, as does SDL_SCANCODE_UNKNOWN.
    return std::nullopt;
}

}  // namespace kav
