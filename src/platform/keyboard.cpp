/*
 * Turns a host's key press into changes of the status byte and then into either a hot key's number
 * or text waiting in a buffer. Keyboard::press brings the flags up to date first, because both the
 * translation in key_text and the hot key comparison work from them. The translation looks the key
 * up in a constant table by position and picks one entry by modifier. Only a press that matches no
 * hot key reaches the buffer, which read empties oldest first.
 */
#include "platform/keyboard.h"

namespace kav {

namespace {

// Short names for the status byte's bits.
constexpr std::uint8_t right_shift_bit = key_flag::right_shift;
constexpr std::uint8_t left_shift_bit = key_flag::left_shift;
constexpr std::uint8_t ctrl_bit = key_flag::ctrl;
constexpr std::uint8_t alt_bit = key_flag::alt;
constexpr std::uint8_t scroll_bit = key_flag::scroll_lock;
constexpr std::uint8_t num_bit = key_flag::num_lock;
constexpr std::uint8_t caps_bit = key_flag::caps_lock;
constexpr std::uint8_t insert_bit = key_flag::insert;
constexpr std::uint8_t shift_bits = left_shift_bit | right_shift_bit;
// press replaces these bits as a group from each event, so whatever set_flags put into them lasts
// only until the next press.
constexpr std::uint8_t held_bits = shift_bits | ctrl_bit | alt_bit;
constexpr std::uint8_t lock_bits = caps_bit | num_bit | scroll_bit;

// The braces make a string of exactly two characters; building it from a C string would stop at
// the leading zero and give an empty text.
KeyText extended(std::uint8_t scan) { return KeyText{'\0', static_cast<char>(scan)}; }

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What a key gives with one modifier, in the codes of the PC BIOS's read-key service: a
// character, "0 and a code" for an extended key, or nothing at all.
struct Code {
    enum Kind : std::uint8_t { own, none, character, extended } kind = own;
    std::uint8_t value = 0;
};
// The key's own text: the character the host's layout gives it, else "0 and its scan code".
constexpr Code own{};
constexpr Code none{Code::none, 0};
constexpr Code ch(std::uint8_t c) { return {Code::character, c}; }
constexpr Code ex(std::uint8_t code) { return {Code::extended, code}; }

// One key by its position. Alt counts before Ctrl and Ctrl before Shift; with Ctrl, a key
// whose character is a letter gives the letter's control code, wherever the layout has put it.
// `plain` of a keypad number key is what it gives when it is no digit (Num Lock and Shift).
struct ModifiedKey {
    // Scan code and keypad flag together identify a row: grey Home and the keypad's Home share a
    // scan code but differ with Alt.
    std::uint8_t scan;
    bool keypad;
    Code plain, shift, ctrl, alt;
};

// The `none` for Ctrl counts only when the layout puts something other than a letter here, since
// key_text answers Ctrl with a letter before it looks at the row.
constexpr ModifiedKey letter_key(std::uint8_t scan) { return {scan, false, own, own, none, ex(scan)}; }
constexpr ModifiedKey digit_key(std::uint8_t scan, Code ctrl) {
    return {scan, false, own, own, ctrl, ex(static_cast<std::uint8_t>(scan + 118))};  // Alt+1 is 0,120
}
// F1 gives 84 with Shift, 94 with Ctrl and 104 with Alt; F10 gives 93, 103 and 113. F11 and F12
// don't follow this pattern and have rows of their own.
constexpr ModifiedKey function_key(std::uint8_t scan, std::uint8_t n) {  // F1 to F10
    return {scan, false, own, ex(static_cast<std::uint8_t>(83 + n)), ex(static_cast<std::uint8_t>(93 + n)),
            ex(static_cast<std::uint8_t>(103 + n))};
}
// The cursor keys, grey or on the keypad: with Ctrl the same code, with Alt only the grey ones.
constexpr ModifiedKey grey_key(std::uint8_t scan, std::uint8_t ctrl, std::uint8_t alt) {
    return {scan, false, own, own, ex(ctrl), ex(alt)};
}
// On the keypad, Alt with a digit key builds a character code from the digits and gives nothing.
constexpr ModifiedKey keypad_number_key(std::uint8_t scan, std::uint8_t ctrl) {
    return {scan, true, ex(scan), ex(scan), ex(ctrl), none};
}

// A key left out of this table still gives its own text, but nothing with Alt, and nothing with
// Ctrl unless its character is a letter.
constexpr ModifiedKey modified_keys[] = {
    {scan_code::esc, false, own, own, ch(27), ex(1)},
    digit_key(scan_code::digit_1, none), digit_key(scan_code::digit_2, ex(3)), digit_key(scan_code::digit_3, none),
    digit_key(scan_code::digit_4, none), digit_key(scan_code::digit_5, none), digit_key(scan_code::digit_6, ch(30)),
    digit_key(scan_code::digit_7, none), digit_key(scan_code::digit_8, none), digit_key(scan_code::digit_9, none),
    digit_key(scan_code::digit_0, none),
    digit_key(scan_code::minus, ch(31)), digit_key(scan_code::equals, none),  // with Alt 0,130 and 0,131
    {scan_code::backspace, false, own, own, ch(127), ex(14)},
    {scan_code::tab, false, own, ex(15), ex(148), ex(165)},
    letter_key(scan_code::q), letter_key(scan_code::w), letter_key(scan_code::e), letter_key(scan_code::r),
    letter_key(scan_code::t), letter_key(scan_code::y), letter_key(scan_code::u), letter_key(scan_code::i),
    letter_key(scan_code::o), letter_key(scan_code::p),
    {scan_code::left_bracket, false, own, own, ch(27), ex(26)},
    {scan_code::right_bracket, false, own, own, ch(29), ex(27)},
    {scan_code::enter, false, own, own, ch(10), ex(28)},
    letter_key(scan_code::a), letter_key(scan_code::s), letter_key(scan_code::d), letter_key(scan_code::f),
    letter_key(scan_code::g), letter_key(scan_code::h), letter_key(scan_code::j), letter_key(scan_code::k),
    letter_key(scan_code::l),
    {scan_code::semicolon, false, own, own, none, ex(39)},
    {scan_code::apostrophe, false, own, own, none, ex(40)},
    {scan_code::grave, false, own, own, none, ex(41)},
    {scan_code::backslash, false, own, own, ch(28), ex(43)},
    letter_key(scan_code::z), letter_key(scan_code::x), letter_key(scan_code::c), letter_key(scan_code::v),
    letter_key(scan_code::b), letter_key(scan_code::n), letter_key(scan_code::m),
    {scan_code::comma, false, own, own, none, ex(51)},
    {scan_code::period, false, own, own, none, ex(52)},
    {scan_code::slash, false, own, own, none, ex(53)},
    {scan_code::space, false, own, own, ch(32), ch(32)},
    function_key(scan_code::f1, 1), function_key(scan_code::f2, 2), function_key(scan_code::f3, 3),
    function_key(scan_code::f4, 4), function_key(scan_code::f5, 5), function_key(scan_code::f6, 6),
    function_key(scan_code::f7, 7), function_key(scan_code::f8, 8), function_key(scan_code::f9, 9),
    function_key(scan_code::f10, 10),
    {scan_code::iso_backslash, false, own, own, none, none},
    {scan_code::f11, false, ex(133), ex(135), ex(137), ex(139)},
    {scan_code::f12, false, ex(134), ex(136), ex(138), ex(140)},
    grey_key(scan_code::home, 119, 151), grey_key(scan_code::up, 141, 152), grey_key(scan_code::page_up, 132, 153),
    grey_key(scan_code::left, 115, 155), grey_key(scan_code::right, 116, 157),
    grey_key(scan_code::end, 117, 159), grey_key(scan_code::down, 145, 160), grey_key(scan_code::page_down, 118, 161),
    grey_key(scan_code::insert, 146, 162), grey_key(scan_code::del, 147, 163),
    keypad_number_key(scan_code::home, 119), keypad_number_key(scan_code::up, 141),
    keypad_number_key(scan_code::page_up, 132), keypad_number_key(scan_code::left, 115),
    keypad_number_key(scan_code::right, 116), keypad_number_key(scan_code::end, 117),
    keypad_number_key(scan_code::down, 145), keypad_number_key(scan_code::page_down, 118),
    keypad_number_key(scan_code::insert, 146), keypad_number_key(scan_code::del, 147),
    {scan_code::keypad_5, true, none, none, ex(143), none},  // without its digit
    {scan_code::slash, true, own, own, ex(149), ex(164)},    // keypad /
    {scan_code::keypad_multiply, true, own, own, ex(150), ex(55)},
    {scan_code::keypad_minus, true, own, own, ex(142), ex(74)},
    {scan_code::keypad_plus, true, own, own, ex(144), ex(78)},
};

// Gives the first row that fits, or null for a key without one, which key_text has to check before
// using it.
const ModifiedKey* modified_key(const KeyEvent& key) {
    for (const ModifiedKey& k : modified_keys) {
        if (k.scan == key.scan && k.keypad == key.keypad) return &k;
    }
    return nullptr;
}

// Character 0 means that the layout gives none, so the key shows as an extended one: F1, scan code
// 59, becomes "\0" 59.
KeyText own_text(const KeyEvent& key) {
    return key.character == 0 ? extended(key.scan) : KeyText(1, static_cast<char>(key.character));
}

KeyText text_of(Code code, const KeyEvent& key) {
    switch (code.kind) {
        case Code::own: return own_text(key);
        case Code::none: return {};
        case Code::character: return KeyText(1, static_cast<char>(code.value));
        case Code::extended: return extended(code.value);
    }
    return {};
}

// The keypad keys that Num Lock turns into digits (and the decimal point).
bool is_keypad_number(const KeyEvent& key) {
    // Goes by the character, not the position, so the keypad's / * - + stay outside the Num Lock
    // rule.
    return key.keypad && ((key.character >= '0' && key.character <= '9') || key.character == '.');
}

bool is_modifier(std::uint8_t scan) {
    return scan == scan_code::ctrl || scan == scan_code::left_shift || scan == scan_code::right_shift ||
           scan == scan_code::alt;
}

// 0 for a key that is no lock key, which press uses as its test.
std::uint8_t lock_bit(std::uint8_t scan) {
    switch (scan) {
        case scan_code::caps_lock: return caps_bit;
        case scan_code::num_lock: return num_bit;
        case scan_code::scroll_lock: return scroll_bit;
        default: return 0;
    }
}

// The event doesn't tell the two shift keys apart, so either one is recorded as the left;
// hot_key_state evens this out for the comparison.
std::uint8_t held_flags(const KeyEvent& key) {
    return static_cast<std::uint8_t>((key.shift ? left_shift_bit : 0) | (key.ctrl ? ctrl_bit : 0) |
                                     (key.alt ? alt_bit : 0));
}

}  // namespace

LockState locks_of(std::uint8_t flags) {
    return LockState{(flags & caps_bit) != 0, (flags & num_bit) != 0, (flags & scroll_bit) != 0};
}

std::uint8_t lock_flags(LockState locks) {
    return static_cast<std::uint8_t>((locks.caps ? caps_bit : 0) | (locks.num ? num_bit : 0) |
                                     (locks.scroll ? scroll_bit : 0));
}

// For example, flags 0x60 hold the Caps Lock and Num Lock bits and give "caps,num"; bits of other
// keys are ignored.
std::string lock_list(std::uint8_t flags) {
    std::string list;
    const LockState locks = locks_of(flags);
    for (const auto& [on, name] : {std::pair{locks.caps, "caps"}, {locks.num, "num"}, {locks.scroll, "scroll"}}) {
        if (!on) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

std::optional<LockState> parse_locks(std::string_view text) {
    LockState locks;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Without a comma the position is npos, and substr then takes all the rest as the last
        // name.
        const std::string_view name = text.substr(0, comma);
        if (name == "caps") locks.caps = true;
        else if (name == "num") locks.num = true;
        else if (name == "scroll") locks.scroll = true;
        else return std::nullopt;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // Text ending in a comma, such as "caps,", is malformed. An empty name before a comma
        // already failed above, while a repeated name does no harm.
        if (text.empty()) return std::nullopt;
    }
    return locks;
}

// The order of the tests is the precedence of the modifiers: Alt returns before Ctrl is looked at,
// and Ctrl before Shift and Num Lock. The modifiers come from `flags`, not from the event's own
// fields, so a caller must pass a byte that is already up to date.
KeyText key_text(const KeyEvent& key, std::uint8_t flags) {
    const ModifiedKey* row = modified_key(key);
    // A key of no row (a character composed by the host) is only ever a character.
    if (flags & alt_bit) return row != nullptr ? text_of(row->alt, key) : KeyText{};
    if (flags & ctrl_bit) {
        // The low five bits are the same for both cases: 'C' (0x43) and 'c' (0x63) both give 3, so
        // Shift and Caps Lock make no difference here.
        if (is_letter(key.character)) return KeyText(1, static_cast<char>(key.character & 0x1F));
        return row != nullptr ? text_of(row->ctrl, key) : KeyText{};
    }
    const bool shift = (flags & shift_bits) != 0;
    // Shift reverses Num Lock. Keypad 7 with Num Lock on gives "7"; with Shift held as well the
    // two are equal, and the row below gives "\0" 71, the code of Home.
    if (is_keypad_number(key) && ((flags & num_bit) != 0) != shift) return own_text(key);
    if (row == nullptr) return own_text(key);
    return text_of(shift ? row->shift : row->plain, key);
}

// Left Shift alone, 0x02, becomes 0x03. Caps Lock and Num Lock stay in the state, so a hot key
// registered without them doesn't match while one of them is on.
std::uint8_t hot_key_state(std::uint8_t flags) {
    std::uint8_t state = flags & static_cast<std::uint8_t>(~(scroll_bit | insert_bit));
    if (state & shift_bits) state |= shift_bits;
    return state;
}

std::string key_code(const KeyText& key) {
    // The size is checked first because a lone zero character is a plain character, shown as "0".
    // The unsigned casts keep codes from 128 up from showing as negative numbers.
    if (key.size() == 2 && key[0] == '\0') return "0," + std::to_string(static_cast<unsigned char>(key[1]));
    if (key.empty()) return "";
    return std::to_string(static_cast<unsigned char>(key[0]));
}

// Only lock bits can be set at the start; held keys and Insert begin as off.
Keyboard::Keyboard(LockState locks) : flags_(lock_flags(locks)) {}

// The number is the index in hot_keys_, which only grows, so it stays valid for the keyboard's
// life. `state` is stored as given and must have the form hot_key_state produces: with just one
// shift bit, or with Scroll Lock or Insert set, it would match no press.
int Keyboard::add_hot_key(std::uint8_t state, std::uint8_t scan) {
    for (std::size_t i = 0; i < hot_keys_.size(); ++i) {
        if (hot_keys_[i].state == state && hot_keys_[i].scan == scan) return static_cast<int>(i);
    }
    hot_keys_.push_back({state, scan});
    return static_cast<int>(hot_keys_.size() - 1);
}

// The steps depend on their order: flags first, then the keys that give no text, then the
// translation, and last the hot keys before the buffer. A matched hot key uses up its press, so
// its text is never buffered.
std::optional<int> Keyboard::press(const KeyEvent& key) {
    // Rebuilt from the event instead of being tracked by press and release, so a modifier let go
    // unnoticed doesn't stay stuck past the next press.
    flags_ = static_cast<std::uint8_t>((flags_ & ~held_bits) | held_flags(key));
    // Only the three lock bits are replaced; the Insert bit, which no host reports, keeps its
    // value.
    if (key.locks) flags_ = static_cast<std::uint8_t>((flags_ & ~lock_bits) | lock_flags(*key.locks));
    // A lock key, like a shift key, gives no text. Without the host's lock states its press
    // is all there is to go by.
    if (const std::uint8_t lock = lock_bit(key.scan)) {
        if (!key.locks) flags_ ^= lock;
        return std::nullopt;
    }
    if (is_modifier(key.scan)) return std::nullopt;

    const KeyText text = key_text(key, flags_);
    // Insert toggles only when the key really gives Insert: keypad 0 typed as a digit, or Insert
    // with Ctrl (0,146), leaves the bit alone. The hot key comparison below masks this bit, so the
    // toggle can't affect it.
    if (key.scan == scan_code::insert && text == extended(scan_code::insert)) flags_ ^= insert_bit;

    const std::uint8_t state = hot_key_state(flags_);
    // Compares position and state, not text, so a key whose text is empty can still be a hot key.
    // add_hot_key keeps the pairs unique, so at most one entry fits.
    for (std::size_t i = 0; i < hot_keys_.size(); ++i) {
        if (hot_keys_[i].scan == key.scan && hot_keys_[i].state == state) return static_cast<int>(i);
    }
    type(text);
    return std::nullopt;
}

// An empty text must stay out of the buffer, because read returns the same value for "no key
// waiting". With 15 keys waiting the new one is lost and the older ones stay.
void Keyboard::type(const KeyText& text) {
    if (!text.empty() && buffer_.size() < buffer_places) buffer_.push_back(text);
}

// Doesn't wait: an empty buffer gives an empty text at once. The front is moved out before
// pop_front destroys it.
KeyText Keyboard::read() {
    if (buffer_.empty()) return {};
    KeyText key = std::move(buffer_.front());
    buffer_.pop_front();
    return key;
}

}  // namespace kav
