// Recording and replaying: a scripted headless run recorded in-process (the recorder is the same
// whatever host it wraps), then replayed by the program, must give the run's own trace, sound and
// screens; a damaged recording stops the replay with a message naming its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/headless/headless_host.h"
#include "host/session/session_recorder.h"
#include "game/game.h"
#include "platform/errors.h"
#include "platform/pc.h"
#include "support/glyph_reading.h"
#include "support/process.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using testing::quoted;
using testing::read_file;
using testing::run_shell;

// Through the title menu and its explanation page (left by a click) into a match at the
// beginner level, Alt+S twice in the middle, to the play-again question; a shot just before the
// 30th key and before the last one (Alt+E).
std::string session_script() {
    std::string script = "wait 3\npress enter\nwait 4\nclick 300 300\nwait 1\npress right\nwait 0.5\npress right\n"
                         "wait 0.5\npress enter\nwait 6\npress a\nwait 5\npress 3\nwait 6\n";
    // The tally starts at 8 and each digit adds one before the test, so the moves cover 9 to 17,
    // 18 to 26 and 27 to 35. The shot therefore lands before the digit 4 of the third move, and
    // must show the same screen as the replay's own key:30 shot.
    int presses = 8;
    for (int move = 0; move < 15; ++move) {
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (++presses == 30) script += "shot before_key_30\n";
            script += std::string("press ") + digit + "\n";
        }
        script += move == 4 ? "press alt+s\nwait 2\npress alt+s\nwait 3\n" : "wait 5\n";
        // The two Alt+S presses count as keys too. They come after move 4, when the tally is
        // already 53, so they can't shift the shot at 30.
        if (move == 4) presses += 2;
    }
    // This shot sits directly before the last key, because it is compared with the final.png that
    // a replay takes by itself.
    return script + "wait 25\nshot before_the_end\npress alt+e\nwait 2\n";
}

// The script played in-process on the headless host with the recorder around it.
struct RecordedRun {
    std::string recording;
    std::string trace;
};

// Returns both sides of one run: what the recorder wrote, and the trace the headless host wrote
// beneath it. The tests use the first as input for replays and the second to show that recording
// left the run unchanged.
RecordedRun record(const std::string& script) {
    std::istringstream script_stream(script);
    std::ostringstream trace, console, recording;
    HeadlessOptions options;
    options.trace = &trace;
    options.console = &console;
    // The script's shots from this run land in the general temp directory and are not compared.
    // The reference pictures come from the run without a recorder.
    options.shots_dir = ::testing::TempDir();
    HeadlessHost headless(script_stream, options);
    // The recorder stands between the game and the headless host, so the calls it records are the
    // ones the game really makes while the script supplies the input.
    SessionRecorder recorder(headless, recording, "in memory");
    int status = 0;
    {
        // The inner block destroys the game and the Pc before the recording is finished, while the
        // recorder and the host they work on still exist.
        PcOptions pc_options;
        pc_options.fonts = testing::system_fonts();
        pc_options.picture_path = {KAVORIMENTAS_BUILD_DIR};
        Pc pc(recorder, std::move(pc_options));
        Game game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS});
        try {
            game.run_program();
        } catch (const ProgramEnd& end) {
            // A program end arrives as an exception carrying the exit status. It is kept for
            // finish, and shows up in the recording's last line, such as "end 0". A plain return
            // leaves the status at 0.
            status = end.status;
        }
    }
    EXPECT_EQ(recorder.finish(status), 0);
    return {recording.str(), trace.str()};
}

struct Replayed {
    testing::RunResult result;
    std::string trace;
    fs::path shots;
};

// Runs the real binary in its own directory, so all file names on the command line are relative to
// dir. A directory used again gets a new session.rec, because the stream truncates the old one.
Replayed replay(const fs::path& dir, const std::string& recording, const std::string& extra = "") {
    fs::create_directories(dir / "shots");
    // The stream is a temporary, closed at the end of this statement, so the whole recording is on
    // disk before the program starts. Binary mode keeps its bytes as they are.
    std::ofstream(dir / "session.rec", std::ios::binary) << recording;
    Replayed run;
    run.result = run_shell(quoted(KAVORIMENTAS_BINARY) +
                               " --headless --replay session.rec --shots shots --trace trace.txt --wav sound.wav " +
                               extra,
                           dir);
    run.trace = read_file(dir / "trace.txt");
    run.shots = dir / "shots";
    return run;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line ends and treats a last line without one like the others. Joining the
    // lines again therefore gives back the same text only if that text ended in a newline.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The recorded run and the plain run are made once and shared by all tests of the suite, so a test
// must change only copies of the recording and replay in a subdirectory of its own.
class SessionReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testing::ScratchDir("session_replay");
        run_ = new RecordedRun(record(session_script()));
        // The same script headless, as it runs without a recorder.
        plain_ = new testing::BinaryRun(testing::run_headless(KAVORIMENTAS_BINARY, dir_->path / "plain", session_script()));
        // A second plain run in the same directory produces the reference sound.wav. It reads
        // script.txt from there, so it has to follow the run above.
        run_shell(quoted(KAVORIMENTAS_BINARY) + " --headless --script script.txt --wav sound.wav", dir_->path / "plain");
    }
    static void TearDownTestSuite() {
        delete plain_;
        delete run_;
        delete dir_;
    }
    static testing::ScratchDir* dir_;
    static RecordedRun* run_;
    static testing::BinaryRun* plain_;
};

testing::ScratchDir* SessionReplay::dir_ = nullptr;
RecordedRun* SessionReplay::run_ = nullptr;
testing::BinaryRun* SessionReplay::plain_ = nullptr;

TEST_F(SessionReplay, GivesTheRecordedRunsTraceSoundAndScreensEveryTime) {
    ASSERT_EQ(plain_->status, 0) << plain_->stderr_text;
    EXPECT_EQ(run_->trace, plain_->trace) << "the recorder changes nothing of the run";
    const std::vector<std::string> lines = lines_of(run_->recording);
    // The checks below index the first line and take the last one, which an empty recording would
    // not have.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "kavorimentas recording 1");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "click 300 300"), lines.end()) << "the click is recorded";
    EXPECT_EQ(lines.back(), "end 0");

    const Replayed first = replay(dir_->path / "first", run_->recording, "--shot-at key:30 --shot-at time:40");
    ASSERT_EQ(first.result.status, 0) << first.result.err;
    EXPECT_EQ(first.result.err, "");
    EXPECT_EQ(first.trace, plain_->trace);
    EXPECT_EQ(read_file(dir_->path / "first" / "sound.wav"), read_file(dir_->path / "plain" / "sound.wav"));
    EXPECT_EQ(read_file(first.shots / "key-30.png"), read_file(plain_->shots / "before_key_30.png"));
    EXPECT_EQ(read_file(first.shots / "final.png"), read_file(plain_->shots / "before_the_end.png"))
        << "the final shot is the screen as the last key came";
    // The script takes no shot at this time, so there is no reference picture. The file only has
    // to exist here, and is compared between the two replays further down.
    EXPECT_TRUE(fs::exists(first.shots / "time-40.png"));

    const Replayed second = replay(dir_->path / "second", run_->recording, "--shot-at key:30 --shot-at time:40");
    ASSERT_EQ(second.result.status, 0) << second.result.err;
    EXPECT_EQ(second.trace, first.trace);
    for (const std::string shot : {"key-30.png", "time-40.png", "final.png"}) {
        EXPECT_EQ(read_file(second.shots / shot), read_file(first.shots / shot)) << shot;
    }
}

// Each damage, and the start of the message it must give on stderr.
TEST_F(SessionReplay, StopsWhereADamagedRecordingPartsFromTheGame) {
    const std::vector<std::string> lines = lines_of(run_->recording);
    std::size_t key_line = 0, wait_line = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Takes the first key line in the second half of the recording, well past its opening.
        // Zero can mean "not found yet" because an index must exceed half the size to be taken.
        if (key_line == 0 && i > lines.size() / 2 && lines[i].starts_with("key ")) key_line = i;
        if (wait_line == 0 && i > lines.size() / 3 && lines[i].starts_with("wait ")) wait_line = i;
    }
    ASSERT_NE(key_line, 0u);
    ASSERT_NE(wait_line, 0u);
    const std::string cut_at = std::to_string(lines.size() / 2 + 1);
    std::vector<std::string> changed_key = lines;
    changed_key[key_line] = "key 1 27";  // Esc instead of the digit: the game reads another key
    std::vector<std::string> changed_wait = lines;
    changed_wait[wait_line] = "wait 12345.5";
    std::vector<std::string> after_end = lines;
    after_end.push_back("now 1");
    std::vector<std::string> garbled = lines;
    garbled[5] = "now soon";

    const std::string half = joined(std::vector<std::string>(lines.begin(), lines.begin() + lines.size() / 2));
    // The message is searched for anywhere in stderr, so it may be just the part that matters for
    // the case.
    struct Case {
        std::string name;
        std::string recording;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"cut inside a line", half + "now 1.2", "at line " + cut_at + ": the recording ends there (cut off inside that line), but the game "},
        {"cut at a line end", half, "at line " + cut_at + ": the recording ends there, but the game "},
        {"a key changed", joined(changed_key), "at line "},
        {"a deadline changed", joined(changed_wait),
         "at line " + std::to_string(wait_line + 1) + ": the game waited until "},
        {"an entry after the end", joined(after_end),
         "recording session.rec line " + std::to_string(lines.size() + 1) + ": an entry after the end: now 1"},
        {"a line that is no entry", joined(garbled), "recording session.rec line 6: not an entry: now soon"},
        {"not a recording", "press enter\n", "session.rec is not a recording of kavorimentas"},
    };
    for (const Case& c : cases) {
        const Replayed run = replay(dir_->path / "damaged", c.recording);
        EXPECT_EQ(run.result.status, 1) << c.name;
        EXPECT_NE(run.result.err.find(c.message), std::string::npos) << c.name << ": " << run.result.err;
        // Exactly one newline means one message: a damaged recording must not set off a string of
        // further complaints.
        EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << c.name << ": " << run.result.err;
    }
    // The changed key is found where the game reads it: the trace's last key is the new one.
    const Replayed changed = replay(dir_->path / "changed", joined(changed_key));
    // Only the input line was changed, and the trace line recorded after it still holds the old
    // key. The replay parts when the game traces 27 against that entry.
    EXPECT_NE(changed.result.err.find("the game traced 'key 27', but the recording has 'trace key"), std::string::npos)
        << changed.result.err;
    // The space before and the newline after make this match a complete entry, so a longer number
    // such as 270 would not pass.
    EXPECT_NE(changed.trace.find(" key 27\n"), std::string::npos);
}

TEST_F(SessionReplay, SaysSoWhenAShotPointIsNeverReached) {
    // Both points lie far beyond the run. The replay still plays to its end with the full trace,
    // and only then do the missed shots, reported in the order given, turn the status into 1.
    const Replayed run = replay(dir_->path / "beyond", run_->recording, "--shot-at key:100000 --shot-at time:99999");
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.err,
              "kavorimentas: no shot key-100000.png: the replay never came there\n"
              "kavorimentas: no shot time-99999.png: the replay never came there\n");
    EXPECT_EQ(run.trace, plain_->trace);
}

TEST_F(SessionReplay, NeverWritesOverTheRecording) {
    const fs::path dir = dir_->path / "overwrite";
    fs::create_directories(dir);
    // The recording bears the name that a replay gives its final shot, so "--shots ." alone would
    // hit it. It is written once, before the loop, so damage by one case would also show in the
    // next.
    std::ofstream(dir / "final.png", std::ios::binary) << run_->recording;
    // The second case spells the path differently from the --replay argument, so comparing the two
    // names as text would not catch it.
    for (const std::string args : {"--trace final.png", "--wav ./final.png", "--shots ."}) {
        const testing::RunResult r =
            run_shell(quoted(KAVORIMENTAS_BINARY) + " --headless --replay final.png " + args, dir);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("would overwrite the recording"), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_EQ(read_file(dir / "final.png"), run_->recording) << args;
    }
}

}  // namespace
}  // namespace kav
