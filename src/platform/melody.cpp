#include "platform/melody.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace kav {

namespace {

// Octave 6, C to B; lower octaves halve them.
constexpr std::array<double, 12> top_octave_hz{4186, 4435, 4699, 4978, 5274, 5588,
                                               5920, 6272, 6645, 7040, 7459, 7902};
constexpr int highest_octave = 6;
constexpr int longest_length = 64;

// Semitone of a note letter above C.
constexpr std::array<int, 7> letter_semitone{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text with blanks removed and letters in upper case.
std::string normalised(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c != ' ') result.push_back(upper(c));
    }
    return result;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool done() const { return at_ >= text_.size(); }
    char peek() const { return done() ? '\0' : text_[at_]; }
    char take() { return text_[at_++]; }
    // A decimal number here, if any (kept small so that long digit runs cannot overflow).
    std::optional<int> number() {
        if (peek() < '0' || peek() > '9') return std::nullopt;
        int value = 0;
        while (peek() >= '0' && peek() <= '9') {
            const int digit = take() - '0';
            if (value < 100000) value = value * 10 + digit;
        }
        return value;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

double length_seconds(int length) { return 2.0 / length; }

}  // namespace

int note_frequency(int octave, int semitone) {
    while (semitone < 0) {
        semitone += 12;
        --octave;
    }
    while (semitone > 11) {
        semitone -= 12;
        ++octave;
    }
    const double hz = std::ldexp(top_octave_hz[static_cast<std::size_t>(semitone)], octave - highest_octave);
    return static_cast<int>(std::floor(hz + 0.5));
}

std::vector<MelodyEntry> parse_melody(std::string_view text) {
    const std::string notation = normalised(text);
    Reader reader(notation);
    std::vector<MelodyEntry> entries;
    int octave = default_octave;
    int length = default_length;
    while (!reader.done()) {
        const char c = reader.take();
        if (c >= 'A' && c <= 'G') {
            int semitone = letter_semitone[static_cast<std::size_t>(c - 'A')];
            if (reader.peek() == '+') {
                reader.take();
                ++semitone;
            } else if (reader.peek() == '-') {
                reader.take();
                --semitone;
            }
            entries.push_back({MelodyEntry::Kind::note, note_frequency(octave, semitone), length_seconds(length)});
        } else if (c == 'O') {
            const std::optional<int> n = reader.number();
            if (n && *n <= highest_octave) octave = *n;
        } else if (c == 'L' || c == 'P') {
            const std::optional<int> n = reader.number();
            const bool valid = n && *n >= 1 && *n <= longest_length;
            if (c == 'L' && valid) length = *n;
            if (c == 'P' && valid) entries.push_back({MelodyEntry::Kind::rest, 0, length_seconds(*n)});
        } else if (c == 'M') {
            // "MB" is the one music mode this speaker acts on; the other mode letters are taken
            // with their "M" so that they are not read as notes or lengths.
            const char mode = reader.peek();
            if (mode == 'B' || mode == 'F' || mode == 'N' || mode == 'L' || mode == 'S') reader.take();
            if (mode == 'B') entries.push_back({MelodyEntry::Kind::background, 0, 0});
        }
        // Anything else is not part of the notation this speaker knows, and is skipped.
    }
    return entries;
}

}  // namespace kav
