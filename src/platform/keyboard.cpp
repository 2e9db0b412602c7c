#include "platform/keyboard.h"

#include <algorithm>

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
constexpr std::uint8_t held_bits = shift_bits | ctrl_bit | alt_bit;
constexpr std::uint8_t lock_bits = caps_bit | num_bit | scroll_bit;

KeyText extended(std::uint8_t scan) { return KeyText{'\0', static_cast<char>(scan)}; }

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The keypad keys that Num Lock turns into digits (and the decimal point).
bool is_keypad_number(const KeyEvent& key) {
    return key.keypad && ((key.character >= '0' && key.character <= '9') || key.character == '.');
}

bool is_modifier(std::uint8_t scan) {
    return scan == scan_code::ctrl || scan == scan_code::left_shift || scan == scan_code::right_shift ||
           scan == scan_code::alt;
}

std::uint8_t lock_bit(std::uint8_t scan) {
    switch (scan) {
        case scan_code::caps_lock: return caps_bit;
        case scan_code::num_lock: return num_bit;
        case scan_code::scroll_lock: return scroll_bit;
        default: return 0;
    }
}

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

KeyText key_text(const KeyEvent& key, std::uint8_t flags) {
    if (flags & alt_bit) return extended(key.scan);
    if (is_keypad_number(key)) {
        const bool digits = ((flags & num_bit) != 0) != ((flags & shift_bits) != 0);
        return digits ? KeyText(1, static_cast<char>(key.character)) : extended(key.scan);
    }
    if ((flags & ctrl_bit) && is_letter(key.character)) return KeyText(1, static_cast<char>(key.character & 0x1F));
    if (key.character == 0) return extended(key.scan);
    return KeyText(1, static_cast<char>(key.character));
}

std::uint8_t hot_key_state(std::uint8_t flags) {
    std::uint8_t state = flags & static_cast<std::uint8_t>(~(scroll_bit | insert_bit));
    if (state & shift_bits) state |= shift_bits;
    return state;
}

std::string key_code(const KeyText& key) {
    if (key.size() == 2 && key[0] == '\0') return "0," + std::to_string(static_cast<unsigned char>(key[1]));
    if (key.empty()) return "";
    return std::to_string(static_cast<unsigned char>(key[0]));
}

Keyboard::Keyboard(LockState locks) : flags_(lock_flags(locks)) {}

int Keyboard::add_hot_key(std::uint8_t state, std::uint8_t scan) {
    for (std::size_t i = 0; i < hot_keys_.size(); ++i) {
        if (hot_keys_[i].state == state && hot_keys_[i].scan == scan) return static_cast<int>(i);
    }
    hot_keys_.push_back({state, scan});
    return static_cast<int>(hot_keys_.size() - 1);
}

std::optional<int> Keyboard::press(const KeyEvent& key) {
    flags_ = static_cast<std::uint8_t>((flags_ & ~held_bits) | held_flags(key));
    if (key.locks) flags_ = static_cast<std::uint8_t>((flags_ & ~lock_bits) | lock_flags(*key.locks));
    // A lock key, like a shift key, gives no text. Without the host's lock states its press
    // is all there is to go by.
    if (const std::uint8_t lock = lock_bit(key.scan)) {
        if (!key.locks) flags_ ^= lock;
        return std::nullopt;
    }
    if (is_modifier(key.scan)) return std::nullopt;

    const KeyText text = key_text(key, flags_);
    if (key.scan == scan_code::insert && text == extended(scan_code::insert)) flags_ ^= insert_bit;

    const std::uint8_t state = hot_key_state(flags_);
    for (std::size_t i = 0; i < hot_keys_.size(); ++i) {
        if (hot_keys_[i].scan == key.scan && hot_keys_[i].state == state) return static_cast<int>(i);
    }
    if (buffer_.size() < buffer_places) buffer_.push_back(text);
    return std::nullopt;
}

KeyText Keyboard::read() {
    if (buffer_.empty()) return {};
    KeyText key = std::move(buffer_.front());
    buffer_.pop_front();
    return key;
}

void DueHandlers::set(int id, std::function<void()> handler) {
    if (id < 0) return;
    if (static_cast<std::size_t>(id) >= handlers_.size()) handlers_.resize(static_cast<std::size_t>(id) + 1);
    handlers_[static_cast<std::size_t>(id)] = std::move(handler);
}

void DueHandlers::make_due(int id) { due_.push_back(id); }

bool DueHandlers::is_due(int id) const { return std::find(due_.begin(), due_.end(), id) != due_.end(); }

bool DueHandlers::running(int id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

void DueHandlers::run_due() {
    for (;;) {
        const auto next = std::find_if(due_.begin(), due_.end(), [this](int id) { return !running(id); });
        if (next == due_.end()) return;
        const int id = *next;
        due_.erase(next);
        if (static_cast<std::size_t>(id) >= handlers_.size() || !handlers_[static_cast<std::size_t>(id)]) continue;
        // A copy: the handler may register hot keys, which can move the stored one.
        const std::function<void()> handler = handlers_[static_cast<std::size_t>(id)];
        running_.push_back(id);
        struct Finished {
            std::vector<int>& running;
            ~Finished() { running.pop_back(); }
        } finished{running_};
        handler();
    }
}

}  // namespace kav
