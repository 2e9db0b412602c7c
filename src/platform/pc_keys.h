#pragma once
// The keys of the PC keyboard, each by its position's set-1 scan code and what it gives of its
// own. This is the one table of the PC's keys: the scan codes, the keys and the list of every key
// all come from the list below, and the keyboard's translation and every host's key table (the
// window's SDL scan codes, the browser's key codes, the script's key names) name their keys here.

#include <array>
#include <cstdint>

// The one list of the PC's keys, in the order of their scan codes: KEY(name, kind, position,
// scan code, character). `position` names the set-1 scan code after the key at that position of a
// US keyboard (the keypad's 7 sits where Home is printed on it); `kind` says what the key gives of
// its own: text from the host's layout, a plain key with a fixed character or none, or a keypad
// key with the character it gives with Num Lock on.
#define KAV_PC_KEYS(KEY) \
    KEY(esc, plain, esc, 0x01, 27) \
    KEY(digit_1, text, digit_1, 0x02, 0) \
    KEY(digit_2, text, digit_2, 0x03, 0) \
    KEY(digit_3, text, digit_3, 0x04, 0) \
    KEY(digit_4, text, digit_4, 0x05, 0) \
    KEY(digit_5, text, digit_5, 0x06, 0) \
    KEY(digit_6, text, digit_6, 0x07, 0) \
    KEY(digit_7, text, digit_7, 0x08, 0) \
    KEY(digit_8, text, digit_8, 0x09, 0) \
    KEY(digit_9, text, digit_9, 0x0A, 0) \
    KEY(digit_0, text, digit_0, 0x0B, 0) \
    KEY(minus, text, minus, 0x0C, 0) \
    KEY(equals, text, equals, 0x0D, 0) \
    KEY(backspace, plain, backspace, 0x0E, 8) \
    KEY(tab, plain, tab, 0x0F, 9) \
    KEY(q, text, q, 0x10, 0) \
    KEY(w, text, w, 0x11, 0) \
    KEY(e, text, e, 0x12, 0) \
    KEY(r, text, r, 0x13, 0) \
    KEY(t, text, t, 0x14, 0) \
    KEY(y, text, y, 0x15, 0) \
    KEY(u, text, u, 0x16, 0) \
    KEY(i, text, i, 0x17, 0) \
    KEY(o, text, o, 0x18, 0) \
    KEY(p, text, p, 0x19, 0) \
    KEY(left_bracket, text, left_bracket, 0x1A, 0) \
    KEY(right_bracket, text, right_bracket, 0x1B, 0) \
    KEY(enter, plain, enter, 0x1C, 13) \
    KEY(ctrl, plain, ctrl, 0x1D, 0) \
    KEY(a, text, a, 0x1E, 0) \
    KEY(s, text, s, 0x1F, 0) \
    KEY(d, text, d, 0x20, 0) \
    KEY(f, text, f, 0x21, 0) \
    KEY(g, text, g, 0x22, 0) \
    KEY(h, text, h, 0x23, 0) \
    KEY(j, text, j, 0x24, 0) \
    KEY(k, text, k, 0x25, 0) \
    KEY(l, text, l, 0x26, 0) \
    KEY(semicolon, text, semicolon, 0x27, 0) \
    KEY(apostrophe, text, apostrophe, 0x28, 0) \
    KEY(grave, text, grave, 0x29, 0) \
    KEY(left_shift, plain, left_shift, 0x2A, 0) \
    KEY(backslash, text, backslash, 0x2B, 0) \
    KEY(z, text, z, 0x2C, 0) \
    KEY(x, text, x, 0x2D, 0) \
    KEY(c, text, c, 0x2E, 0) \
    KEY(v, text, v, 0x2F, 0) \
    KEY(b, text, b, 0x30, 0) \
    KEY(n, text, n, 0x31, 0) \
    KEY(m, text, m, 0x32, 0) \
    KEY(comma, text, comma, 0x33, 0) \
    KEY(period, text, period, 0x34, 0) \
    KEY(slash, text, slash, 0x35, 0) \
    KEY(right_shift, plain, right_shift, 0x36, 0) \
    KEY(keypad_multiply, keypad, keypad_multiply, 0x37, '*') \
    KEY(alt, plain, alt, 0x38, 0) \
    KEY(space, text, space, 0x39, 0) \
    KEY(caps_lock, plain, caps_lock, 0x3A, 0) \
    KEY(f1, plain, f1, 0x3B, 0) \
    KEY(f2, plain, f2, 0x3C, 0) \
    KEY(f3, plain, f3, 0x3D, 0) \
    KEY(f4, plain, f4, 0x3E, 0) \
    KEY(f5, plain, f5, 0x3F, 0) \
    KEY(f6, plain, f6, 0x40, 0) \
    KEY(f7, plain, f7, 0x41, 0) \
    KEY(f8, plain, f8, 0x42, 0) \
    KEY(f9, plain, f9, 0x43, 0) \
    KEY(f10, plain, f10, 0x44, 0) \
    KEY(num_lock, plain, num_lock, 0x45, 0) \
    KEY(scroll_lock, plain, scroll_lock, 0x46, 0) \
    KEY(keypad_7, keypad, home, 0x47, '7') \
    KEY(keypad_8, keypad, up, 0x48, '8') \
    KEY(keypad_9, keypad, page_up, 0x49, '9') \
    KEY(keypad_minus, keypad, keypad_minus, 0x4A, '-') \
    KEY(keypad_4, keypad, left, 0x4B, '4') \
    KEY(keypad_5, keypad, keypad_5, 0x4C, '5') \
    KEY(keypad_6, keypad, right, 0x4D, '6') \
    KEY(keypad_plus, keypad, keypad_plus, 0x4E, '+') \
    KEY(keypad_1, keypad, end, 0x4F, '1') \
    KEY(keypad_2, keypad, down, 0x50, '2') \
    KEY(keypad_3, keypad, page_down, 0x51, '3') \
    KEY(keypad_0, keypad, insert, 0x52, '0') \
    KEY(keypad_decimal, keypad, del, 0x53, '.') \
    KEY(iso_backslash, text, iso_backslash, 0x56, 0) \
    KEY(f11, plain, f11, 0x57, 0) \
    KEY(f12, plain, f12, 0x58, 0)

// The grey keys beside the keypad report the keypad's scan codes (without their E0 prefix):
// KEY(name, kind, position, character).
#define KAV_GREY_PC_KEYS(KEY) \
    KEY(keypad_divide, keypad, slash, '/') \
    KEY(home, plain, home, 0) \
    KEY(up, plain, up, 0) \
    KEY(page_up, plain, page_up, 0) \
    KEY(left, plain, left, 0) \
    KEY(right, plain, right, 0) \
    KEY(end, plain, end, 0) \
    KEY(down, plain, down, 0) \
    KEY(page_down, plain, page_down, 0) \
    KEY(insert, plain, insert, 0) \
    KEY(del, plain, del, 0)

namespace kav {

// Set-1 scan codes, named after the key at that position of a US keyboard.
namespace scan_code {
#define KAV_SCAN_CODE(name, kind, position, code, character) inline constexpr std::uint8_t position = code;
KAV_PC_KEYS(KAV_SCAN_CODE)
#undef KAV_SCAN_CODE
}  // namespace scan_code

// A key of the PC keyboard: its position and what it gives of its own.
struct PcKey {
    // The default 0 is none of the codes above, which start at 0x01, so a default PcKey equals no
    // key defined below.
    std::uint8_t scan = 0;
    // Needed because the scan code does not settle it: the keypad's 7 and the grey Home both carry
    // 0x47. The keypad's Enter leaves it false.
    bool keypad = false;  // a key of the numeric keypad
    // A character the key always gives, whatever the layout (Enter, Esc, the keypad's Num Lock
    // digits), 0 when it comes from the host's layout (gives_text) or the key has none.
    std::uint8_t fixed_character = 0;
    // The key's character comes from the host's layout (a printable key).
    bool gives_text = false;
    // Compares all four fields, and a field added later joins in by itself. So keypad_7 and home
    // differ in spite of their common code, while enter and keypad_enter are equal.
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

namespace pc_key {

constexpr PcKey text_key(std::uint8_t scan, std::uint8_t /*from the layout*/ = 0) { return {scan, false, 0, true}; }
constexpr PcKey plain_key(std::uint8_t scan, std::uint8_t character = 0) { return {scan, false, character, false}; }
constexpr PcKey keypad_key(std::uint8_t scan, std::uint8_t character) { return {scan, true, character, false}; }

#define KAV_PC_KEY(name, kind, position, code, character) \
    inline constexpr PcKey name = kind##_key(scan_code::position, character);
#define KAV_GREY_PC_KEY(name, kind, position, character) \
    inline constexpr PcKey name = kind##_key(scan_code::position, character);
KAV_PC_KEYS(KAV_PC_KEY)
KAV_GREY_PC_KEYS(KAV_GREY_PC_KEY)
#undef KAV_PC_KEY
#undef KAV_GREY_PC_KEY
// The keypad's Enter reports what Enter does.
inline constexpr PcKey keypad_enter = enter;

}  // namespace pc_key

// Every key above once (the keypad's Enter is Enter here).
#define KAV_LISTED_PC_KEY(name, ...) pc_key::name,
inline constexpr auto pc_keys = std::to_array<PcKey>({
    KAV_PC_KEYS(KAV_LISTED_PC_KEY) KAV_GREY_PC_KEYS(KAV_LISTED_PC_KEY)
});
#undef KAV_LISTED_PC_KEY

}  // namespace kav
