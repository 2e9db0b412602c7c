// The lines of a recording: every kind reads back as it was written, and damaged lines are not
// entries.

#include <gtest/gtest.h>

#include <cmath>

#include "host/session/session_entry.h"

namespace kav {
namespace {

// Compares text with text: parsing and formatting again must give the identical line, so each line
// here is already in the one form format_entry writes.
TEST(SessionEntry, EveryKindReadsBackAsWritten) {
    for (const std::string line :
         {"program 1.99", "start 45296.123456789", "now 0.1", "now 1.0000000000000002", "frame 0.016666666666666666",
          "locks", "locks caps,scroll", "poll 1", "poll 123456", "wait 12.087912087912088", "wait inf", "key 28 13",
          "key 18 0 alt", "key 71 55 keypad shift ctrl alt", "key 58 0 locks=caps", "key 30 97 shift locks=",
          "key 71 55 keypad locks=caps,num,scroll", "click 200 100", "click 0 0", "close", "shot kavorimentas-20261222-193000",
          "trace melody \"O2 L4 CCC\"", "end 0", "end 255"}) {
        const std::optional<SessionEntry> entry = parse_entry(line);
        // Stops the test here, since the next line dereferences the entry.
        ASSERT_TRUE(entry) << line;
        EXPECT_EQ(format_entry(*entry), line);
    }
    // Clock readings come back to the last bit.
    SessionEntry reading;
    // The very next double above 2/3 differs only in its last bit, so writing too few digits would
    // read back as a neighbouring value.
    reading.number = std::nextafter(2.0 / 3.0, 1.0);
    EXPECT_EQ(parse_entry(format_entry(reading))->number, reading.number);
}

TEST(SessionEntry, DamagedLinesAreNoEntries) {
    // Many lines sit just past an accepted one: end 256 after 255, poll 0 below 1, "locks " with a
    // trailing space against plain "locks". Modifiers must keep their order without repeats, and
    // locks= comes last, so "alt shift" is refused. Shot names with a path or a leading dot are
    // refused too.
    for (const std::string line :
         {"", "now", "now ", "now 1.5s", "now 1,5", "nowt 1", "poll 0", "poll -3", "poll 1.5", "end 256", "locks ",
          "locks shift", "key 28", "key 256 13", "key 28 13 alt shift", "key 28 13 alt alt", "key 28 13 locks=shift",
          "key 28 13 locks=caps alt", "close now", "click", "click 5", "click 5 5 5", "click -1 5", "click 5 x", "click 10000 0",
          "shot ../x", "shot .hidden", "shot", "trace", "trace ", "Now 1"}) {
        EXPECT_FALSE(parse_entry(line)) << line;
    }
}

}  // namespace
}  // namespace kav
