#pragma once
// The speaker's music notation, read into a list of entries the speaker plays in order.
//
//   "O" n   octave 0-6 for the notes that follow, each octave from C up to B
//   "L" n   length 1-64: a note lasts 2/n seconds and sounds for 7/8 of it
//   "A".."G" a note; "+" right after it a semitone up, "-" a semitone down
//   "P" n   a rest of length n
//   "MB"    background music from here on (the other "M" modes are read and ignored)
// Letters in either case, blanks ignored; anything else is skipped.

#include <string_view>
#include <vector>

namespace kav {

struct MelodyEntry {
    enum class Kind { note, rest, background };
    Kind kind = Kind::note;
    int hz = 0;           // notes only
    double seconds = 0;   // the whole length of a note or rest
    friend bool operator==(const MelodyEntry&, const MelodyEntry&) = default;
};

// The part of a note's length that sounds; the rest is the closing silence.
inline constexpr double note_sounding_part = 7.0 / 8.0;

// The octave and length before any "O" or "L".
inline constexpr int default_octave = 4;
inline constexpr int default_length = 4;

std::vector<MelodyEntry> parse_melody(std::string_view text);

// Hz of the semitone `semitone` (0 = C ... 11 = B; -1 and 12 reach into the neighbour octaves)
// of `octave`, to the nearest whole Hz, halves up.
int note_frequency(int octave, int semitone);

}  // namespace kav
