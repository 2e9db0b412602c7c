/*
 * Covers the script language of the headless host at two levels. parse_script_line turns one line
 * into a command, gives nothing for a blank or comment line, and throws FatalError with the line
 * number it was handed. ScriptReader takes lines from a stream, counts them, skips those without a
 * command and returns an empty optional at the end. The error tests look into the message, because
 * the number and the text shown there are part of what is promised.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "host/headless/script.h"
#include "platform/errors.h"

namespace kav {
namespace {

// The name must be one that parse_key_name accepts, because the result is dereferenced unchecked.
ScriptKey key(std::string_view name) { return *parse_key_name(name); }

TEST(Script, ParsesCommandsCommentsAndBlankLines) {
    struct Case {
        std::string_view line;
        std::optional<ScriptCommand> command;
    };
    // A "#" directly after "press" is the key; one after a complete command starts a comment, so
    // "press # # the hash key" holds both. The "\r" case lets scripts with Windows line ends
    // through. The longest wait is itself allowed.
    const Case cases[] = {
        {"", std::nullopt},
        {"   \t ", std::nullopt},
        {"# a comment", std::nullopt},
        {"   # indented comment", std::nullopt},
        {"wait 1.5", WaitCommand{1.5}},
        {"wait 0", WaitCommand{0}},
        {"  wait   2  # then look", WaitCommand{2}},
        {"wait 3\r", WaitCommand{3}},
        {"wait 604800", WaitCommand{longest_wait}},
        {"press 5", PressCommand{key("5")}},
        {"press alt+e", PressCommand{key("alt+e")}},
        {"press #", PressCommand{key("#")}},
        {"press # # the hash key", PressCommand{key("#")}},
        {"press ä", PressCommand{key("ä")}},
        {"click 200 100", ClickCommand{200, 100}},
        {"click 0 0 # the top left pixel", ClickCommand{0, 0}},
        {"click 639 479", ClickCommand{639, 479}},
        {"shot title", ShotCommand{"title"}},
        {"shot game-2_end # after the match", ShotCommand{"game-2_end"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_script_line(c.line, 1), c.command) << c.line;
    }
}

TEST(Script, BadLinesNameTheirNumberAndText) {
    // Several entries sit just outside a limit: 604800.001 against the longest wait, and 640 and
    // 480 against the last accepted pixel, 639 479. Commands are case-sensitive, and missing or
    // surplus arguments are errors.
    const std::string_view bad[] = {
        "jump 3", "wait", "wait soon", "wait -1", "wait 1 2", "press", "press nokey",
        "press alt+", "shot", "shot ../escape", "shot .hidden", "shot a/b", "Wait 1",
        "wait 604800.001", "wait 1000000000000",
        "click", "click 5", "click 5 5 5", "click 640 0", "click 0 480", "click -1 0", "click 1.5 2", "click x y",
    };
    for (std::string_view line : bad) {
        try {
            // The number is the caller's to supply; 17 occurs in none of the lines, so finding it
            // in the message shows that it was passed on.
            parse_script_line(line, 17);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const FatalError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("17"), std::string::npos) << message;
            EXPECT_NE(message.find(line), std::string::npos) << message;
        }
    }
}

// Line numbers beyond 2^31 (a script of billions of blank lines) are told as they are, in every
// kind of line.
TEST(Script, LineNumbersBeyondTwoBillionAreToldWhole) {
    for (const std::string_view line : {"click 999 0", "click 1", "wait x", "shot a/b", "jump"}) {
        try {
            parse_script_line(line, 3'000'000'001);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const FatalError& e) {
            // The number is searched for with the text around it. Squeezed into 32 signed bits it
            // would read -1294967295 and not match.
            EXPECT_NE(std::string(e.what()).find("script line 3000000001: "), std::string::npos) << e.what();
        }
    }
}

// A line is at most 4096 bytes, as a recording's; a longer one (or one that never ends) is
// refused with its number once it is that long, whatever follows.
TEST(Script, ALineLongerThan4096BytesIsRefusedWithItsNumber) {
    // "wait 1" is 6 bytes, so 4090 spaces bring the line to exactly 4096. The line end is not
    // counted.
    const std::string longest = "wait 1" + std::string(longest_script_line - 6, ' ');
    std::istringstream fits(longest + "\n" + longest);
    ScriptReader fitting(fits);
    EXPECT_EQ(fitting.next(), ScriptCommand(WaitCommand{1}));
    EXPECT_EQ(fitting.next(), ScriptCommand(WaitCommand{1})) << "the last line without its line end";
    EXPECT_EQ(fitting.next(), std::nullopt);
    std::istringstream too_long("wait 1\n" + longest + " \nwait 2\n");
    ScriptReader reader(too_long);
    EXPECT_EQ(reader.next(), ScriptCommand(WaitCommand{1}));
    try {
        reader.next();
        ADD_FAILURE() << "a line of 4097 bytes accepted";
    } catch (const FatalError& e) {
        // Just the beginning is compared, because the quoted line with its long run of spaces
        // follows.
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "kavorimentas: script line 2: a line may be at most 4096 bytes long: wait 1"))
            << e.what();
    }
}

TEST(Script, ReaderReadsOneCommandAtATimeAndCountsLines) {
    std::istringstream in("# start\nwait 1\n\npress j\nbogus\n");
    ScriptReader reader(in);
    EXPECT_EQ(reader.next(), ScriptCommand(WaitCommand{1}));
    EXPECT_EQ(reader.next(), ScriptCommand(PressCommand{key("j")}));
    try {
        reader.next();
        ADD_FAILURE() << "bad line accepted";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("line 5"), std::string::npos) << e.what();
    }
    // The bad line was consumed before the throw, so the reader goes on after it and finds the
    // end.
    EXPECT_EQ(reader.next(), std::nullopt);
}

TEST(Script, AByteOrderMarkIsSkippedOnlyAtTheStart) {
    std::istringstream in("\xEF\xBB\xBFwait 1\n\xEF\xBB\xBFwait 2\n");
    ScriptReader reader(in);
    EXPECT_EQ(reader.next(), ScriptCommand(WaitCommand{1}));
    EXPECT_THROW(reader.next(), FatalError) << "a mark inside the script is no command";
}

TEST(Script, AShotIsAPngFileOfItsName) {
    // Only an ending of ".png" counts: "a.png" is left as it is, while "a.png.txt" has it in the
    // middle and gets another.
    EXPECT_EQ(shot_file_name("title"), "title.png");
    EXPECT_EQ(shot_file_name("a.png"), "a.png");
    EXPECT_EQ(shot_file_name("a.png.txt"), "a.png.txt.png");
}

TEST(Script, BadLineIsShownPrintably) {
    // The two odd bytes come first so that they survive the cut, and the hundred x's make the line
    // long enough to be cut.
    const std::string line = std::string("wa\x01it \xFF") + std::string(100, 'x');
    try {
        parse_script_line(line, 3);
        ADD_FAILURE() << "accepted";
    } catch (const FatalError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("wa\\x01it \\xFF"), std::string::npos) << message;
        // The raw control byte must not reach the message; only its escape may.
        EXPECT_EQ(message.find('\x01'), std::string::npos);
        EXPECT_EQ(message.substr(message.size() - 3), "...");
    }
}

}  // namespace
}  // namespace kav
