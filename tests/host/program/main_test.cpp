/*
 * Runs the built program through the shell in a scratch folder and judges it from outside, by exit
 * status, the two output streams and the files it leaves. Status 0 means success, 2 a usage error
 * and 1 a failure after the arguments were accepted. The window host is started without a display,
 * so the tests open no window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/process.h"

namespace kav {
namespace {

using testing::quoted;
using testing::run_shell;
using testing::ScratchDir;

// Quoted once here because each test pastes it into a shell command line, where a space in the
// path would split it.
const std::string binary = quoted(KAVORIMENTAS_BINARY);

TEST(Program, HelpAndVersionPrintAndSucceedInBothHosts) {
    ScratchDir dir("program_help");
    for (const std::string args : {"--help", "--version", "--headless --help", "--headless --version"}) {
        const testing::RunResult r = run_shell(binary + " " + args, dir.path);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_NE(r.out.find("kavorimentas"), std::string::npos) << args << ": " << r.out;
        EXPECT_EQ(r.err, "") << args;
    }
}

TEST(Program, BadArgumentsGiveOneUsageMessageAndStatusTwo) {
    ScratchDir dir("program_usage");
    // In the fourth entry only the lock name is wrong: the script x need not exist, since the
    // arguments are judged before it is read.
    for (const std::string args : {"--frobnicate", "--headless", "--script x.txt", "--headless --script x --locks all",
                                   "extra"}) {
        const testing::RunResult r = run_shell(binary + " " + args, dir.path);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("usage: kavorimentas"), std::string::npos) << args << ": " << r.err;
    }
}

TEST(Program, HeadlessErrorsEndWithOneMessageAndStatusOne) {
    ScratchDir dir("program_errors");
    testing::RunResult r = run_shell(binary + " --headless --script missing.txt", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;

    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before the program starts.
    std::ofstream(dir.path / "bad.txt") << "wait 1\nfly away\n";
    r = run_shell(binary + " --headless --script bad.txt --trace trace.txt", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("fly away"), std::string::npos) << r.err;
    // One newline means one message, so the failure is not reported a second time on the way out.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The trace must be finished even though the script failed: its last line carries the same
    // status as the process.
    const std::string trace = testing::read_file(dir.path / "trace.txt");
    EXPECT_TRUE(trace.ends_with(" exit 1\n")) << trace;
}

TEST(Program, WithoutADisplayTheWindowHostNamesTheCauseAndTheHeadlessMode) {
    ScratchDir dir("program_no_display");
    // Removing the variables for this one command makes the result the same on a desktop as on a
    // machine without a screen.
    const testing::RunResult r =
        run_shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + binary, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.starts_with("kavorimentas: no display (")) << r.err;
    // A command that works from any folder: the program by its full path.
    const std::string program = std::filesystem::canonical(KAVORIMENTAS_BINARY).string();
    EXPECT_NE(r.err.find("run headless: " + program + " --headless --script FILE"), std::string::npos) << r.err;
}

// The same script twice: shots, trace, sound file and output agree byte for byte.
TEST(Program, HeadlessRunsAreDeterministic) {
    ScratchDir dir("program_determinism");
    std::ofstream(dir.path / "play.txt") << "# the title, the menu, a page and the game\n"
                                            "wait 0.7\nshot title\npress right\nwait 0.3\npress left\n"
                                            "press enter\nwait 2.5\nshot page\npress space\nwait 1\n"
                                            "press right\npress right\npress enter\nwait 3\nshot play\n"
                                            "press a\nwait 1\npress 5\nwait 2\npress 3\nwait 2\nshot moves\n"
                                            "press alt+s\nwait 1\npress alt+e\nwait 1\n";
    std::vector<testing::RunResult> runs;
    for (const std::string name : {"one", "two"}) {
        // The trace and the sound file go into this folder, so it is made before the run.
        std::filesystem::create_directories(dir.path / name);
        // A fixed start time gives both runs the same clock, and only the output folder differs
        // between the two commands.
        runs.push_back(run_shell(binary + " --headless --script play.txt --start-time 08:15:00 --shots " + name +
                                     " --trace " + name + "/trace.txt --wav " + name + "/sound.wav",
                                 dir.path));
    }
    // The runs are compared with each other only, so this test does not demand a particular
    // status.
    EXPECT_EQ(runs[0].status, runs[1].status);
    EXPECT_EQ(runs[0].out, runs[1].out);
    EXPECT_EQ(runs[0].err, runs[1].err);
    for (const std::string file : {"trace.txt", "sound.wav", "title.png", "page.png", "play.png", "moves.png"}) {
        const std::string first = testing::read_file(dir.path / "one" / file);
        // Two empty files would also agree, so the first must hold something.
        EXPECT_FALSE(first.empty()) << file;
        // Comparing inside EXPECT_TRUE keeps the bytes of pictures and sound out of the failure
        // message, which EXPECT_EQ would print.
        EXPECT_TRUE(first == testing::read_file(dir.path / "two" / file)) << file << " differs";
    }
    // Looks for the exit entry without a number, as the status is left open above.
    const std::string trace = testing::read_file(dir.path / "one" / "trace.txt");
    EXPECT_NE(trace.find(" exit "), std::string::npos) << trace;
}

}  // namespace
}  // namespace kav
