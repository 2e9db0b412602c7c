#include "platform/melody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kav {
namespace {

using Kind = MelodyEntry::Kind;

// A run of notes of one length, as a melody test writes them down.
struct Run {
    double seconds;
    std::vector<int> hz;
};

std::vector<MelodyEntry> notes(std::initializer_list<Run> runs, bool background) {
    std::vector<MelodyEntry> entries;
    if (background) entries.push_back({Kind::background, 0, 0});
    for (const Run& run : runs) {
        for (int hz : run.hz) entries.push_back({Kind::note, hz, run.seconds});
    }
    return entries;
}

TEST(Melody, NoteFrequencies) {
    struct Case {
        int octave;
        int semitone;
        int hz;
    };
    const Case cases[] = {
        {2, 9, 440},    // the tuning note
        {2, 0, 262},    // 261.625: the nearest whole
        {4, 0, 1047},   // 1046.5: halves go up
        {4, 2, 1175},   // 1174.75
        {0, 6, 93},     // 92.5
        {6, 11, 7902},  // top of the range
        {0, -1, 62},    // C- of octave 0 is the B below it: 7902 / 128 = 61.7
        {6, 12, 8372},  // B+ of octave 6 is the C above it
        {3, 12, 1047},  // B+ of octave 3 is C of octave 4
    };
    for (const Case& c : cases) {
        EXPECT_EQ(note_frequency(c.octave, c.semitone), c.hz) << c.octave << " " << c.semitone;
    }
}

TEST(Melody, TheGamesThreeMelodies) {
    struct Case {
        std::string text;
        std::vector<MelodyEntry> expected;
    };
    const Case cases[] = {
        {"MB O2 L60 CC+EeFgDd+Gg+EfAa+Fgbcgg+ O2 L10 D cc L4 c O4 L30 ccccccccc L30 ddddddddddddddd",
         notes({{2.0 / 60, {262, 277, 330, 330, 349, 392, 294, 311, 392, 415,
                            330, 349, 440, 466, 349, 392, 494, 262, 392, 415}},
                {0.2, {294, 262, 262}},
                {0.5, {262}},
                {2.0 / 30, std::vector<int>(9, 1047)},
                {2.0 / 30, std::vector<int>(15, 1175)}},
               true)},
        {"MB L4 O1 C O0 L10 BAA-gg-fe-dl1d-",
         notes({{0.5, {131}}, {0.2, {123, 110, 104, 98, 93, 87, 78, 73}}, {2.0, {69}}}, true)},
        {"O2 L4 CCC", notes({{0.5, {262, 262, 262}}}, false)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_melody(c.text), c.expected) << c.text;
    }
}

TEST(Melody, NotationEdges) {
    struct Case {
        std::string text;
        std::vector<MelodyEntry> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"c", notes({{0.5, {1047}}}, false)},                        // octave 4, length 4 before any O or L
        {"o 2 l 8 a", notes({{0.25, {440}}}, false)},                // blanks anywhere, either case
        {"O7 L0 L65 A O-1 A", notes({{0.5, {1760, 1760}}}, false)},  // out of range: kept as before
        {"O3 C- B+", notes({{0.5, {494, 1047}}}, false)},            // into the neighbour octaves
        {"X?!C#;", notes({{0.5, {1047}}}, false)},                   // unknown characters skipped
        {"L", {}},                                                    // a command without its number
        {"MF MN ML MS C", notes({{0.5, {1047}}}, false)},            // other music modes ignored
        {"C MB D", {{Kind::note, 1047, 0.5}, {Kind::background, 0, 0}, {Kind::note, 1175, 0.5}}},
        {"P2 L8 P4", {{Kind::rest, 0, 1.0}, {Kind::rest, 0, 0.5}}},
        {"L99999999999999999999 C", notes({{0.5, {1047}}}, false)},  // a huge number cannot overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_melody(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace kav
