/*
 * Two layers of compile-time constants: one-byte position codes, and PcKey records made from them
 * by three small builders, which settle whether a key belongs to the keypad and where its
 * character comes from. Several records can share one position code, so the code alone does not
 * identify a key; only the whole record does. The records are gathered by hand into one array
 * whose size follows from its contents. A record added here therefore has to be added to that
 * array as well, since nothing at compile time ties the two together.
 */
#pragma once
// The keys of the PC keyboard, each by its position's set-1 scan code and what it gives of its
// own. This is the one table of the PC's keys: the keyboard's translation and every host's key
// table (the window's SDL scan codes, the browser's key codes, the script's key names) name
// their keys from here.

#include <array>
#include <cstdint>

namespace kav {

// Set-1 scan codes, named after the key at that position of a US keyboard.
namespace scan_code {
inline constexpr std::uint8_t esc = 0x01;
// For the digits 1 to 9 the code is the digit plus one: 1 is 0x02 and 9 is 0x0A.
inline constexpr std::uint8_t digit_1 = 0x02;
inline constexpr std::uint8_t digit_2 = 0x03;
inline constexpr std::uint8_t digit_3 = 0x04;
inline constexpr std::uint8_t digit_4 = 0x05;
inline constexpr std::uint8_t digit_5 = 0x06;
inline constexpr std::uint8_t digit_6 = 0x07;
inline constexpr std::uint8_t digit_7 = 0x08;
inline constexpr std::uint8_t digit_8 = 0x09;
inline constexpr std::uint8_t digit_9 = 0x0A;
// Zero sits to the right of 9, so it breaks the digit-plus-one rule: its code is 11, while 0 + 1
// would be Esc.
inline constexpr std::uint8_t digit_0 = 0x0B;
inline constexpr std::uint8_t minus = 0x0C;
inline constexpr std::uint8_t equals = 0x0D;
inline constexpr std::uint8_t backspace = 0x0E;
inline constexpr std::uint8_t tab = 0x0F;
// Letters are numbered along the keyboard's rows: 0x10 to 0x19 here, 0x1E to 0x26 for the row from
// A, 0x2C to 0x32 for the row from Z. No arithmetic leads from a letter to its code: the code
// after that of A belongs to S.
inline constexpr std::uint8_t q = 0x10;
inline constexpr std::uint8_t w = 0x11;
inline constexpr std::uint8_t e = 0x12;
inline constexpr std::uint8_t r = 0x13;
inline constexpr std::uint8_t t = 0x14;
// This is a position, not a letter: on a German layout the same key types z and still has the code
// 0x15.
inline constexpr std::uint8_t y = 0x15;
inline constexpr std::uint8_t u = 0x16;
inline constexpr std::uint8_t i = 0x17;
inline constexpr std::uint8_t o = 0x18;
inline constexpr std::uint8_t p = 0x19;
inline constexpr std::uint8_t left_bracket = 0x1A;
inline constexpr std::uint8_t right_bracket = 0x1B;
inline constexpr std::uint8_t enter = 0x1C;
// Set 1 tells the right Ctrl from the left only by an E0 prefix, which a single byte cannot hold,
// so this value cannot say which side was pressed. The same goes for Alt.
inline constexpr std::uint8_t ctrl = 0x1D;
inline constexpr std::uint8_t a = 0x1E;
inline constexpr std::uint8_t s = 0x1F;
inline constexpr std::uint8_t d = 0x20;
inline constexpr std::uint8_t f = 0x21;
inline constexpr std::uint8_t g = 0x22;
inline constexpr std::uint8_t h = 0x23;
inline constexpr std::uint8_t j = 0x24;
inline constexpr std::uint8_t k = 0x25;
inline constexpr std::uint8_t l = 0x26;
inline constexpr std::uint8_t semicolon = 0x27;
inline constexpr std::uint8_t apostrophe = 0x28;
inline constexpr std::uint8_t grave = 0x29;
// Unlike Ctrl and Alt, the two Shift keys have codes of their own, 0x2A and 0x36, so code that
// means either Shift has to test for both.
inline constexpr std::uint8_t left_shift = 0x2A;
inline constexpr std::uint8_t backslash = 0x2B;
inline constexpr std::uint8_t z = 0x2C;
inline constexpr std::uint8_t x = 0x2D;
inline constexpr std::uint8_t c = 0x2E;
inline constexpr std::uint8_t v = 0x2F;
inline constexpr std::uint8_t b = 0x30;
inline constexpr std::uint8_t n = 0x31;
inline constexpr std::uint8_t m = 0x32;
inline constexpr std::uint8_t comma = 0x33;
inline constexpr std::uint8_t period = 0x34;
inline constexpr std::uint8_t slash = 0x35;
inline constexpr std::uint8_t right_shift = 0x36;
inline constexpr std::uint8_t keypad_multiply = 0x37;
inline constexpr std::uint8_t alt = 0x38;
inline constexpr std::uint8_t space = 0x39;
inline constexpr std::uint8_t caps_lock = 0x3A;
// F1 to F10 are consecutive, so the code is 0x3A plus the number: F10 is 0x3A + 10 = 0x44. The
// rule ends there, because 0x45 is Num Lock; F11 and F12 lie apart at 0x57 and 0x58.
inline constexpr std::uint8_t f1 = 0x3B;
inline constexpr std::uint8_t f2 = 0x3C;
inline constexpr std::uint8_t f3 = 0x3D;
inline constexpr std::uint8_t f4 = 0x3E;
inline constexpr std::uint8_t f5 = 0x3F;
inline constexpr std::uint8_t f6 = 0x40;
inline constexpr std::uint8_t f7 = 0x41;
inline constexpr std::uint8_t f8 = 0x42;
inline constexpr std::uint8_t f9 = 0x43;
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t num_lock = 0x45;
inline constexpr std::uint8_t scroll_lock = 0x46;
// The keypad's cursor keys; the grey cursor keys report the same codes (without their E0 prefix).
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
// Minus and plus sit between the rows of the keypad block, so its rows start four codes apart:
// 0x47 for the key of 7, 0x4B for 4, 0x4F for 1.
inline constexpr std::uint8_t keypad_minus = 0x4A;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t keypad_5 = 0x4C;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t keypad_plus = 0x4E;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
// Shortened because `delete` is a reserved word in C++ and cannot be a name.
inline constexpr std::uint8_t del = 0x53;
inline constexpr std::uint8_t iso_backslash = 0x56;  // the key beside the left Shift
inline constexpr std::uint8_t f11 = 0x57;
inline constexpr std::uint8_t f12 = 0x58;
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

// The braces fill PcKey by position in all three builders, so the order of its fields must not
// change without them. Here the fixed character stays 0, which leaves the host's layout as the
// only source.
constexpr PcKey text_key(std::uint8_t scan) { return {scan, false, 0, true}; }
// Without a second argument the key has no character from either source, as with Ctrl; with one it
// has a fixed character, as Enter has 13.
constexpr PcKey plain_key(std::uint8_t scan, std::uint8_t character = 0) { return {scan, false, character, false}; }
// The character has no default here, so a keypad key cannot be defined without one.
constexpr PcKey keypad_key(std::uint8_t scan, std::uint8_t character) { return {scan, true, character, false}; }

inline constexpr PcKey esc = plain_key(scan_code::esc, 27);
// Even the digit row depends on the layout: a French one gives & on this key without Shift.
inline constexpr PcKey digit_1 = text_key(scan_code::digit_1);
inline constexpr PcKey digit_2 = text_key(scan_code::digit_2);
inline constexpr PcKey digit_3 = text_key(scan_code::digit_3);
inline constexpr PcKey digit_4 = text_key(scan_code::digit_4);
inline constexpr PcKey digit_5 = text_key(scan_code::digit_5);
inline constexpr PcKey digit_6 = text_key(scan_code::digit_6);
inline constexpr PcKey digit_7 = text_key(scan_code::digit_7);
inline constexpr PcKey digit_8 = text_key(scan_code::digit_8);
inline constexpr PcKey digit_9 = text_key(scan_code::digit_9);
inline constexpr PcKey digit_0 = text_key(scan_code::digit_0);
inline constexpr PcKey minus = text_key(scan_code::minus);
inline constexpr PcKey equals = text_key(scan_code::equals);
// The fixed characters of Backspace, Tab, Enter and Esc are the ASCII control codes 8, 9, 13 and
// 27. Enter is a carriage return, not the line feed 10.
inline constexpr PcKey backspace = plain_key(scan_code::backspace, 8);
inline constexpr PcKey tab = plain_key(scan_code::tab, 9);
inline constexpr PcKey q = text_key(scan_code::q);
inline constexpr PcKey w = text_key(scan_code::w);
inline constexpr PcKey e = text_key(scan_code::e);
inline constexpr PcKey r = text_key(scan_code::r);
inline constexpr PcKey t = text_key(scan_code::t);
inline constexpr PcKey y = text_key(scan_code::y);
inline constexpr PcKey u = text_key(scan_code::u);
inline constexpr PcKey i = text_key(scan_code::i);
inline constexpr PcKey o = text_key(scan_code::o);
inline constexpr PcKey p = text_key(scan_code::p);
inline constexpr PcKey left_bracket = text_key(scan_code::left_bracket);
inline constexpr PcKey right_bracket = text_key(scan_code::right_bracket);
inline constexpr PcKey enter = plain_key(scan_code::enter, 13);
inline constexpr PcKey ctrl = plain_key(scan_code::ctrl);
inline constexpr PcKey a = text_key(scan_code::a);
inline constexpr PcKey s = text_key(scan_code::s);
inline constexpr PcKey d = text_key(scan_code::d);
inline constexpr PcKey f = text_key(scan_code::f);
inline constexpr PcKey g = text_key(scan_code::g);
inline constexpr PcKey h = text_key(scan_code::h);
inline constexpr PcKey j = text_key(scan_code::j);
inline constexpr PcKey k = text_key(scan_code::k);
inline constexpr PcKey l = text_key(scan_code::l);
inline constexpr PcKey semicolon = text_key(scan_code::semicolon);
inline constexpr PcKey apostrophe = text_key(scan_code::apostrophe);
inline constexpr PcKey grave = text_key(scan_code::grave);
inline constexpr PcKey left_shift = plain_key(scan_code::left_shift);
inline constexpr PcKey backslash = text_key(scan_code::backslash);
inline constexpr PcKey z = text_key(scan_code::z);
inline constexpr PcKey x = text_key(scan_code::x);
inline constexpr PcKey c = text_key(scan_code::c);
inline constexpr PcKey v = text_key(scan_code::v);
inline constexpr PcKey b = text_key(scan_code::b);
inline constexpr PcKey n = text_key(scan_code::n);
inline constexpr PcKey m = text_key(scan_code::m);
inline constexpr PcKey comma = text_key(scan_code::comma);
inline constexpr PcKey period = text_key(scan_code::period);
inline constexpr PcKey slash = text_key(scan_code::slash);
inline constexpr PcKey right_shift = plain_key(scan_code::right_shift);
inline constexpr PcKey keypad_multiply = keypad_key(scan_code::keypad_multiply, '*');
inline constexpr PcKey alt = plain_key(scan_code::alt);
// Space counts as a printable key, so unlike Tab or Enter its record holds no character of its
// own.
inline constexpr PcKey space = text_key(scan_code::space);
inline constexpr PcKey caps_lock = plain_key(scan_code::caps_lock);
// The function keys have neither a fixed character nor layout text, so the scan code is all that
// tells one from another.
inline constexpr PcKey f1 = plain_key(scan_code::f1);
inline constexpr PcKey f2 = plain_key(scan_code::f2);
inline constexpr PcKey f3 = plain_key(scan_code::f3);
inline constexpr PcKey f4 = plain_key(scan_code::f4);
inline constexpr PcKey f5 = plain_key(scan_code::f5);
inline constexpr PcKey f6 = plain_key(scan_code::f6);
inline constexpr PcKey f7 = plain_key(scan_code::f7);
inline constexpr PcKey f8 = plain_key(scan_code::f8);
inline constexpr PcKey f9 = plain_key(scan_code::f9);
inline constexpr PcKey f10 = plain_key(scan_code::f10);
inline constexpr PcKey num_lock = plain_key(scan_code::num_lock);
inline constexpr PcKey scroll_lock = plain_key(scan_code::scroll_lock);
// From here the position code bears the name of the cursor key while the record bears the digit:
// keypad_7 is the code of Home, 0x47, with the character '7'.
inline constexpr PcKey keypad_7 = keypad_key(scan_code::home, '7');
inline constexpr PcKey keypad_8 = keypad_key(scan_code::up, '8');
inline constexpr PcKey keypad_9 = keypad_key(scan_code::page_up, '9');
// Not the minus of the main block, which has the code 0x0C and takes its character from the
// layout; this one is 0x4A and gives '-' on every layout.
inline constexpr PcKey keypad_minus = keypad_key(scan_code::keypad_minus, '-');
inline constexpr PcKey keypad_4 = keypad_key(scan_code::left, '4');
// The one keypad digit whose code no grey key below shares.
inline constexpr PcKey keypad_5 = keypad_key(scan_code::keypad_5, '5');
inline constexpr PcKey keypad_6 = keypad_key(scan_code::right, '6');
inline constexpr PcKey keypad_plus = keypad_key(scan_code::keypad_plus, '+');
inline constexpr PcKey keypad_1 = keypad_key(scan_code::end, '1');
inline constexpr PcKey keypad_2 = keypad_key(scan_code::down, '2');
inline constexpr PcKey keypad_3 = keypad_key(scan_code::page_down, '3');
inline constexpr PcKey keypad_0 = keypad_key(scan_code::insert, '0');
// Stays a point even where the host's layout has a comma on this key.
inline constexpr PcKey keypad_decimal = keypad_key(scan_code::del, '.');
inline constexpr PcKey iso_backslash = text_key(scan_code::iso_backslash);
inline constexpr PcKey f11 = plain_key(scan_code::f11);
inline constexpr PcKey f12 = plain_key(scan_code::f12);
// The grey keys beside the keypad report the keypad's scan codes (without the E0 prefix).
inline constexpr PcKey keypad_enter = plain_key(scan_code::enter, 13);
// Shares 0x35 with the main slash key, but keeps '/' where the layout puts another character
// there, as a German one puts '-'. In pc_keys it comes after slash, so a search by scan code alone
// would stop at the wrong one of the two.
inline constexpr PcKey keypad_divide = keypad_key(scan_code::slash, '/');
// The grey keys from here on repeat codes of the keypad records but have no character and no
// keypad flag: home is 0x47 with 0, keypad_7 is 0x47 with '7'.
inline constexpr PcKey home = plain_key(scan_code::home);
inline constexpr PcKey up = plain_key(scan_code::up);
inline constexpr PcKey page_up = plain_key(scan_code::page_up);
inline constexpr PcKey left = plain_key(scan_code::left);
inline constexpr PcKey right = plain_key(scan_code::right);
inline constexpr PcKey end = plain_key(scan_code::end);
inline constexpr PcKey down = plain_key(scan_code::down);
inline constexpr PcKey page_down = plain_key(scan_code::page_down);
inline constexpr PcKey insert = plain_key(scan_code::insert);
// Holds no character, although ASCII has a delete code, 127; the key is known by its scan code
// 0x53 alone.
inline constexpr PcKey del = plain_key(scan_code::del);

}  // namespace pc_key

// Every key above once (the keypad's Enter reports what Enter does, so it is Enter here).
inline constexpr auto pc_keys = std::to_array<PcKey>({
    pc_key::esc, pc_key::digit_1, pc_key::digit_2, pc_key::digit_3, pc_key::digit_4, pc_key::digit_5,
    pc_key::digit_6, pc_key::digit_7, pc_key::digit_8, pc_key::digit_9, pc_key::digit_0, pc_key::minus,
    pc_key::equals, pc_key::backspace, pc_key::tab, pc_key::q, pc_key::w, pc_key::e, pc_key::r, pc_key::t,
    pc_key::y, pc_key::u, pc_key::i, pc_key::o, pc_key::p, pc_key::left_bracket, pc_key::right_bracket,
    pc_key::enter, pc_key::ctrl, pc_key::a, pc_key::s, pc_key::d, pc_key::f, pc_key::g, pc_key::h, pc_key::j,
    pc_key::k, pc_key::l, pc_key::semicolon, pc_key::apostrophe, pc_key::grave, pc_key::left_shift,
    pc_key::backslash, pc_key::z, pc_key::x, pc_key::c, pc_key::v, pc_key::b, pc_key::n, pc_key::m,
    pc_key::comma, pc_key::period, pc_key::slash, pc_key::right_shift, pc_key::keypad_multiply, pc_key::alt,
    pc_key::space, pc_key::caps_lock, pc_key::f1, pc_key::f2, pc_key::f3, pc_key::f4, pc_key::f5, pc_key::f6,
    pc_key::f7, pc_key::f8, pc_key::f9, pc_key::f10, pc_key::num_lock, pc_key::scroll_lock, pc_key::keypad_7,
    pc_key::keypad_8, pc_key::keypad_9, pc_key::keypad_minus, pc_key::keypad_4, pc_key::keypad_5,
    pc_key::keypad_6, pc_key::keypad_plus, pc_key::keypad_1, pc_key::keypad_2, pc_key::keypad_3,
    pc_key::keypad_0, pc_key::keypad_decimal, pc_key::iso_backslash, pc_key::f11, pc_key::f12,
    pc_key::keypad_divide, pc_key::home, pc_key::up, pc_key::page_up, pc_key::left, pc_key::right,
    pc_key::end, pc_key::down, pc_key::page_down, pc_key::insert, pc_key::del,
});

}  // namespace kav
