/*
 * Turns the key names of a script into key events. parse_key_name strips the modifier prefixes and
 * looks up the rest in three tables: named keys, the US layout's printable keys and the German
 * layout's own. The ScriptKey it gives holds both characters of the key and does not depend on the
 * locks. For a press, locks_after is applied first and key_event then picks the character with the
 * new lock state, so a lock key's own event already shows its change.
 */
#include "host/headless/key_names.h"

#include <array>
#include <cctype>

#include "platform/pc_keys.h"

namespace kav {

namespace {

struct PrintableKey {
    PcKey key;
    char plain;
    char shifted;
};

// The US layout's printable keys by position.
constexpr std::array<PrintableKey, 47> us_keys{{
    {pc_key::digit_1, '1', '!'}, {pc_key::digit_2, '2', '@'}, {pc_key::digit_3, '3', '#'},
    {pc_key::digit_4, '4', '$'}, {pc_key::digit_5, '5', '%'}, {pc_key::digit_6, '6', '^'},
    {pc_key::digit_7, '7', '&'}, {pc_key::digit_8, '8', '*'}, {pc_key::digit_9, '9', '('},
    {pc_key::digit_0, '0', ')'}, {pc_key::minus, '-', '_'}, {pc_key::equals, '=', '+'},
    {pc_key::q, 'q', 'Q'}, {pc_key::w, 'w', 'W'}, {pc_key::e, 'e', 'E'}, {pc_key::r, 'r', 'R'},
    {pc_key::t, 't', 'T'}, {pc_key::y, 'y', 'Y'}, {pc_key::u, 'u', 'U'}, {pc_key::i, 'i', 'I'},
    {pc_key::o, 'o', 'O'}, {pc_key::p, 'p', 'P'}, {pc_key::left_bracket, '[', '{'},
    {pc_key::right_bracket, ']', '}'}, {pc_key::a, 'a', 'A'}, {pc_key::s, 's', 'S'}, {pc_key::d, 'd', 'D'},
    {pc_key::f, 'f', 'F'}, {pc_key::g, 'g', 'G'}, {pc_key::h, 'h', 'H'}, {pc_key::j, 'j', 'J'},
    {pc_key::k, 'k', 'K'}, {pc_key::l, 'l', 'L'}, {pc_key::semicolon, ';', ':'}, {pc_key::apostrophe, '\'', '"'},
    {pc_key::grave, '`', '~'}, {pc_key::backslash, '\\', '|'}, {pc_key::z, 'z', 'Z'}, {pc_key::x, 'x', 'X'},
    {pc_key::c, 'c', 'C'}, {pc_key::v, 'v', 'V'}, {pc_key::b, 'b', 'B'}, {pc_key::n, 'n', 'N'}, {pc_key::m, 'm', 'M'},
    {pc_key::comma, ',', '<'}, {pc_key::period, '.', '>'}, {pc_key::slash, '/', '?'},
}};

// Scripts spell these keys in UTF-8, while the key event carries a single cp437 byte, so both
// forms are kept.
struct UmlautKey {
    std::string_view plain_utf8;
    std::string_view shifted_utf8;
    PcKey key;
    std::uint8_t plain;    // cp437
    std::uint8_t shifted;  // cp437
    // True where the key follows Caps Lock and its shifted spelling is a key name too; the sharp s
    // is false on both counts.
    bool letter;
};

// The German layout's own keys, where its umlauts and sharp s sit.
constexpr std::array<UmlautKey, 4> german_keys{{
    {"ö", "Ö", pc_key::semicolon, 0x94, 0x99, true},
    {"ä", "Ä", pc_key::apostrophe, 0x84, 0x8E, true},
    {"ü", "Ü", pc_key::left_bracket, 0x81, 0x9A, true},
    {"ß", "?", pc_key::minus, 0xE1, '?', false},
}};

struct NamedKey {
    std::string_view name;
    PcKey key;
    LockKey lock = LockKey::none;
    std::uint8_t layout_character = 0;  // the US layout's, for a key that gives text
};

constexpr std::array<NamedKey, 45> named_keys{{
    {"enter", pc_key::enter}, {"esc", pc_key::esc}, {"space", pc_key::space, LockKey::none, ' '},
    {"backspace", pc_key::backspace}, {"tab", pc_key::tab}, {"left", pc_key::left},
    {"right", pc_key::right}, {"up", pc_key::up}, {"down", pc_key::down}, {"home", pc_key::home},
    {"end", pc_key::end}, {"pgup", pc_key::page_up}, {"pgdn", pc_key::page_down}, {"ins", pc_key::insert},
    {"del", pc_key::del}, {"f1", pc_key::f1}, {"f2", pc_key::f2}, {"f3", pc_key::f3}, {"f4", pc_key::f4},
    {"f5", pc_key::f5}, {"f6", pc_key::f6}, {"f7", pc_key::f7}, {"f8", pc_key::f8}, {"f9", pc_key::f9},
    {"f10", pc_key::f10}, {"f11", pc_key::f11}, {"f12", pc_key::f12}, {"kp0", pc_key::keypad_0},
    {"kp1", pc_key::keypad_1}, {"kp2", pc_key::keypad_2}, {"kp3", pc_key::keypad_3},
    {"kp4", pc_key::keypad_4}, {"kp5", pc_key::keypad_5}, {"kp6", pc_key::keypad_6},
    {"kp7", pc_key::keypad_7}, {"kp8", pc_key::keypad_8}, {"kp9", pc_key::keypad_9},
    {"capslock", pc_key::caps_lock, LockKey::caps}, {"numlock", pc_key::num_lock, LockKey::num},
    {"scrolllock", pc_key::scroll_lock, LockKey::scroll},
    // Spellings a script writer may reach for first.
    {"return", pc_key::enter}, {"escape", pc_key::esc}, {"insert", pc_key::insert}, {"delete", pc_key::del},
    {"pagedown", pc_key::page_down},
}};

// Looks a name up without its modifiers; the first match wins. The comparison is exact, so "Enter"
// is no key, and an empty name gives nullopt.
std::optional<ScriptKey> base_key(std::string_view name) {
    for (const NamedKey& k : named_keys) {
        if (k.name == name) {
            ScriptKey key;
            key.scan = k.key.scan;
            // Both characters are the same, so neither Shift nor Caps Lock changes what a named
            // key gives.
            key.plain = key.shifted = k.key.gives_text ? k.layout_character : k.key.fixed_character;
            key.keypad = k.key.keypad;
            key.lock = k.lock;
            return key;
        }
    }
    // Only visible ASCII is looked up here. The space has to be named "space", and an umlaut takes
    // two bytes in UTF-8, so it falls through to the German keys.
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) {
        for (const PrintableKey& k : us_keys) {
            const bool is_plain = k.plain == name[0];
            // A shifted character names its key with Shift held: "!" gives the key of digit 1 with
            // shift set, "1" the same key without it.
            if (is_plain || k.shifted == name[0]) {
                ScriptKey key;
                key.scan = k.key.scan;
                key.plain = static_cast<std::uint8_t>(k.plain);
                key.shifted = static_cast<std::uint8_t>(k.shifted);
                key.letter = std::isalpha(static_cast<unsigned char>(k.plain)) != 0;
                key.shift = !is_plain;
                return key;
            }
        }
    }
    for (const UmlautKey& k : german_keys) {
        const bool is_plain = k.plain_utf8 == name;
        // The sharp s key is not found by its shifted character: "?" has already been matched
        // above as the shifted slash key.
        if (is_plain || (k.letter && k.shifted_utf8 == name)) {
            ScriptKey key;
            key.scan = k.key.scan;
            key.plain = k.plain;
            key.shifted = k.shifted;
            key.letter = k.letter;
            key.shift = !is_plain;
            return key;
        }
    }
    return std::nullopt;
}

bool strip_prefix(std::string_view& name, std::string_view prefix) {
    // The name must be longer than the prefix, so something is left to look up: "ctrl++" becomes
    // "+", while "ctrl+" alone stays whole and then matches no key.
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
        name.remove_prefix(prefix.size());
        return true;
    }
    return false;
}

}  // namespace

std::optional<ScriptKey> parse_key_name(std::string_view name) {
    bool shift = false, ctrl = false, alt = false;
    // Prefixes may come in any order, and a repeated one changes nothing: "ctrl+alt+del" sets
    // ctrl, then alt, and leaves "del".
    for (;;) {
        if (strip_prefix(name, "alt+")) alt = true;
        else if (strip_prefix(name, "ctrl+")) ctrl = true;
        else if (strip_prefix(name, "shift+")) shift = true;
        else break;
    }
    std::optional<ScriptKey> key = base_key(name);
    if (!key) return std::nullopt;
    // Shift may come from the character itself, so "ctrl+A" keeps it without a "shift+" prefix.
    key->shift = key->shift || shift;
    key->ctrl = ctrl;
    key->alt = alt;
    return key;
}

// Lists the names base_key accepts, other spellings included and prefixes left out. A table entry
// added above shows up here by itself.
std::vector<std::string> script_key_names() {
    std::vector<std::string> names;
    for (const NamedKey& k : named_keys) names.emplace_back(k.name);
    for (const PrintableKey& k : us_keys) {
        names.emplace_back(1, k.plain);
        names.emplace_back(1, k.shifted);
    }
    for (const UmlautKey& k : german_keys) {
        names.emplace_back(k.plain_utf8);
        // The "?" of the sharp s key is left out, as it is listed already with the US keys.
        if (k.letter) names.emplace_back(k.shifted_utf8);
    }
    return names;
}

// Works on a copy of the state and flips at most one lock; the caller has to store the result for
// the lock to last.
LockState locks_after(const ScriptKey& key, LockState locks) {
    switch (key.lock) {
        case LockKey::caps: locks.caps = !locks.caps; break;
        case LockKey::num: locks.num = !locks.num; break;
        case LockKey::scroll: locks.scroll = !locks.scroll; break;
        case LockKey::none: break;
    }
    return locks;
}

KeyEvent key_event(const ScriptKey& key, LockState locks) {
    KeyEvent event;
    event.scan = key.scan;
    event.keypad = key.keypad;
    event.shift = key.shift;
    event.ctrl = key.ctrl;
    event.alt = key.alt;
    // For a letter, Shift and Caps Lock cancel each other out: "A" with Caps Lock on gives 'a',
    // and "a" gives 'A'. Other keys heed Shift alone, so "1" stays '1' under Caps Lock. Ctrl and
    // Alt are passed on as flags and leave the character as it is.
    const bool upper = key.letter ? (key.shift != locks.caps) : key.shift;
    event.character = upper ? key.shifted : key.plain;
    event.locks = locks;
    return event;
}

}  // namespace kav
