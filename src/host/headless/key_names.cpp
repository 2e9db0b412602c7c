#include "host/headless/key_names.h"

#include <array>
#include <cctype>

namespace kav {

namespace {

struct PrintableKey {
    std::uint8_t scan;
    char plain;
    char shifted;
};

// The US layout's printable keys by position.
constexpr std::array<PrintableKey, 47> us_keys{{
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},
    {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'},
    {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'},
    {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'},
    {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'}, {0x2B, '\\', '|'},
    {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},
    {0x31, 'n', 'N'}, {0x32, 'm', 'M'},
    {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'},
}};

struct UmlautKey {
    std::string_view plain_utf8;
    std::string_view shifted_utf8;
    std::uint8_t scan;
    std::uint8_t plain;    // cp437
    std::uint8_t shifted;  // cp437
    bool letter;
};

// The German layout's own keys, where its umlauts and sharp s sit.
constexpr std::array<UmlautKey, 4> german_keys{{
    {"ö", "Ö", 0x27, 0x94, 0x99, true},
    {"ä", "Ä", 0x28, 0x84, 0x8E, true},
    {"ü", "Ü", 0x1A, 0x81, 0x9A, true},
    {"ß", "?", 0x0C, 0xE1, '?', false},
}};

struct NamedKey {
    std::string_view name;
    std::uint8_t scan;
    std::uint8_t character;
    bool keypad;
    LockKey lock;
};

constexpr std::array<NamedKey, 45> named_keys{{
    {"enter", 0x1C, 13, false, LockKey::none}, {"esc", 0x01, 27, false, LockKey::none},
    {"space", 0x39, 32, false, LockKey::none}, {"backspace", 0x0E, 8, false, LockKey::none},
    {"tab", 0x0F, 9, false, LockKey::none},
    {"left", 0x4B, 0, false, LockKey::none}, {"right", 0x4D, 0, false, LockKey::none},
    {"up", 0x48, 0, false, LockKey::none}, {"down", 0x50, 0, false, LockKey::none},
    {"home", 0x47, 0, false, LockKey::none}, {"end", 0x4F, 0, false, LockKey::none},
    {"pgup", 0x49, 0, false, LockKey::none}, {"pgdn", 0x51, 0, false, LockKey::none},
    {"ins", 0x52, 0, false, LockKey::none}, {"del", 0x53, 0, false, LockKey::none},
    {"f1", 0x3B, 0, false, LockKey::none}, {"f2", 0x3C, 0, false, LockKey::none},
    {"f3", 0x3D, 0, false, LockKey::none}, {"f4", 0x3E, 0, false, LockKey::none},
    {"f5", 0x3F, 0, false, LockKey::none}, {"f6", 0x40, 0, false, LockKey::none},
    {"f7", 0x41, 0, false, LockKey::none}, {"f8", 0x42, 0, false, LockKey::none},
    {"f9", 0x43, 0, false, LockKey::none}, {"f10", 0x44, 0, false, LockKey::none},
    {"f11", 0x57, 0, false, LockKey::none}, {"f12", 0x58, 0, false, LockKey::none},
    {"kp0", 0x52, '0', true, LockKey::none}, {"kp1", 0x4F, '1', true, LockKey::none},
    {"kp2", 0x50, '2', true, LockKey::none}, {"kp3", 0x51, '3', true, LockKey::none},
    {"kp4", 0x4B, '4', true, LockKey::none}, {"kp5", 0x4C, '5', true, LockKey::none},
    {"kp6", 0x4D, '6', true, LockKey::none}, {"kp7", 0x47, '7', true, LockKey::none},
    {"kp8", 0x48, '8', true, LockKey::none}, {"kp9", 0x49, '9', true, LockKey::none},
    {"capslock", 0x3A, 0, false, LockKey::caps}, {"numlock", 0x45, 0, false, LockKey::num},
    {"scrolllock", 0x46, 0, false, LockKey::scroll},
    // Spellings a script writer may reach for first.
    {"return", 0x1C, 13, false, LockKey::none}, {"escape", 0x01, 27, false, LockKey::none},
    {"insert", 0x52, 0, false, LockKey::none}, {"delete", 0x53, 0, false, LockKey::none},
    {"pagedown", 0x51, 0, false, LockKey::none},
}};

std::optional<ScriptKey> base_key(std::string_view name) {
    for (const NamedKey& k : named_keys) {
        if (k.name == name) {
            ScriptKey key;
            key.scan = k.scan;
            key.plain = key.shifted = k.character;
            key.keypad = k.keypad;
            key.lock = k.lock;
            return key;
        }
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) {
        for (const PrintableKey& k : us_keys) {
            const bool is_plain = k.plain == name[0];
            if (is_plain || k.shifted == name[0]) {
                ScriptKey key;
                key.scan = k.scan;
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
        if (is_plain || (k.letter && k.shifted_utf8 == name)) {
            ScriptKey key;
            key.scan = k.scan;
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
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
        name.remove_prefix(prefix.size());
        return true;
    }
    return false;
}

}  // namespace

std::optional<ScriptKey> parse_key_name(std::string_view name) {
    bool shift = false, ctrl = false, alt = false;
    for (;;) {
        if (strip_prefix(name, "alt+")) alt = true;
        else if (strip_prefix(name, "ctrl+")) ctrl = true;
        else if (strip_prefix(name, "shift+")) shift = true;
        else break;
    }
    std::optional<ScriptKey> key = base_key(name);
    if (!key) return std::nullopt;
    key->shift = key->shift || shift;
    key->ctrl = ctrl;
    key->alt = alt;
    return key;
}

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
    const bool upper = key.letter ? (key.shift != locks.caps) : key.shift;
    event.character = upper ? key.shifted : key.plain;
    event.locks = locks;
    return event;
}

}  // namespace kav
