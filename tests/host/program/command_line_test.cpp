/*
 * Checks how an argument list becomes a CommandLine, without starting the program. Accepted lists
 * are compared field by field, and refused ones must throw UsageError. The parsers for times of
 * day and lock lists are also called directly, where a refusal is a result that tests false
 * instead of an exception.
 */
#include <gtest/gtest.h>

#include "host/program/command_line.h"
#include "platform/keyboard.h"

namespace kav {
namespace {

// Taking a vector lets a test write the arguments as a braced list. The views point at string
// literals, so they stay valid after the call.
CommandLine parse(std::vector<std::string_view> args) { return parse_command_line(args); }

TEST(CommandLine, WindowByDefaultHeadlessWithItsOptions) {
    const CommandLine window = parse({});
    EXPECT_EQ(window.action, CommandLine::Action::play);
    EXPECT_FALSE(window.headless);

    // Values come both as the next argument and after an equals sign, as in --trace=t.txt.
    const CommandLine run = parse({"--headless", "--script", "play.txt", "--start-time", "23:59:30", "--shots",
                                   "out", "--trace=t.txt", "--wav", "s.wav", "--locks", "caps,num"});
    EXPECT_TRUE(run.headless);
    EXPECT_EQ(run.script, "play.txt");
    // 82800 + 3540 + 30 = 86370 seconds since midnight.
    EXPECT_EQ(run.start_time_of_day, 23 * 3600 + 59 * 60 + 30);
    EXPECT_EQ(run.shots_dir, "out");
    EXPECT_EQ(run.trace_file, "t.txt");
    EXPECT_EQ(run.wav_file, "s.wav");
    // The fields stand in the order caps, num, scroll, so "caps,num" leaves the last one false.
    EXPECT_EQ(run.locks, (LockState{true, true, false}));

    // The options may come in either order, and a lone - is taken as the value of --script, not as
    // an option. Without --start-time the clock starts at noon, 43200 seconds.
    const CommandLine defaults = parse({"--script", "-", "--headless"});
    EXPECT_EQ(defaults.script, "-");
    EXPECT_EQ(defaults.start_time_of_day, 12 * 3600);
    EXPECT_EQ(defaults.locks, LockState{});

    EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::help);
    // --headless alone is refused for want of a script, but with --version that check must not get
    // in the way.
    EXPECT_EQ(parse({"--headless", "--version"}).action, CommandLine::Action::version);
}

TEST(CommandLine, BadArgumentsAreUsageErrors) {
    // Besides malformed values, the rows fix which options go together: --shot-at needs a replay,
    // and a replay takes no script, start time or locks. Key numbers start at 1, so key:0 is
    // refused.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--frobnicate"},
        {"play.txt"},
        {"--headless"},                                    // no script
        {"--script", "a.txt"},                             // script without --headless
        {"--headless", "--script"},                        // missing value
        {"--headless", "--script", "a", "--start-time", "25:00:00"},
        {"--headless", "--script", "a", "--start-time", "12:00"},
        {"--headless", "--script", "a", "--locks", "caps,shift"},
        {"--headless", "--script", "a", "--locks", "caps,"},
        {"--replay", "r.rec"},                             // replay without --headless
        {"--headless", "--record", "r.rec", "--script", "a"},
        {"--headless", "--replay", "r.rec", "--script", "a"},
        {"--headless", "--replay", "r.rec", "--start-time", "12:00:00"},
        {"--headless", "--replay", "r.rec", "--locks", "caps"},
        {"--headless", "--script", "a", "--shot-at", "key:3"},
        {"--record", "r.rec", "--trace", "t.txt"},
        {"--headless", "--replay", "r.rec", "--shot-at", "key:0"},
        {"--headless", "--replay", "r.rec", "--shot-at", "3"},
        {"--headless", "--replay", "r.rec", "--shot-at", "time:-1"},
        {"--headless", "--replay", "r.rec", "--shot-at", "time:1e3"},
        {"--headless", "--replay", "r.rec", "--shot-at", "time:../x"},
        {"--headless", "--script", ""},                    // an empty name is no file
        {"--headless", "--script", "a", "--trace="},
        {"--headless", "--replay", "", "--wav", "w.wav"},
        {"--headless", "--script", "a", "--shots", ""},
        {"--record", ""},
    };
    for (const auto& args : bad) {
        std::string joined;
        // The arguments are joined for the failure message, which could not otherwise tell which
        // row was accepted.
        for (auto a : args) joined += std::string(a) + " ";
        EXPECT_THROW(parse(args), UsageError) << joined;
    }
}

TEST(CommandLine, RecordingInTheWindowReplayingHeadless) {
    EXPECT_EQ(parse({"--record", "s.rec"}).record_file, "s.rec");
    EXPECT_FALSE(parse({"--record", "s.rec"}).headless);
    const CommandLine replay = parse({"--headless", "--replay", "s.rec", "--shot-at", "key:12", "--shot-at=time:2.50",
                                      "--shots", "out", "--trace", "t.txt", "--wav", "s.wav"});
    EXPECT_EQ(replay.replay_file, "s.rec");
    // Stops the test here if the count is wrong, as the next lines index both elements.
    ASSERT_EQ(replay.shot_points.size(), 2u);
    EXPECT_EQ(replay.shot_points[0], (ShotPoint{ShotPoint::Kind::key, 12, 0, "key-12"}));
    // The field that the kind does not use stays 0. The name keeps the digits as typed: time:2.50
    // gives the number 2.5 but the name time-2.50.
    EXPECT_EQ(replay.shot_points[1], (ShotPoint{ShotPoint::Kind::time, 0, 2.5, "time-2.50"}));
    EXPECT_EQ(replay.shots_dir, "out");
}

TEST(CommandLine, TimesOfDayAndLockLists) {
    EXPECT_EQ(parse_time_of_day("00:00:00"), 0.0);
    EXPECT_EQ(parse_time_of_day("12:34:56"), 12 * 3600 + 34 * 60 + 56);
    for (std::string_view bad : {"24:00:00", "12:60:00", "12:00:60", "1:00:00", "12-00-00", "aa:bb:cc", ""}) {
        EXPECT_FALSE(parse_time_of_day(bad)) << bad;
    }
    // An empty list is valid and means no lock is on, whereas an empty name inside a list, as in
    // ",caps", refuses the whole list.
    EXPECT_EQ(parse_locks(""), LockState{});
    EXPECT_EQ(parse_locks("scroll,caps"), (LockState{true, false, true}));
    EXPECT_FALSE(parse_locks(",caps"));
    EXPECT_FALSE(parse_locks("Caps"));
}

}  // namespace
}  // namespace kav
