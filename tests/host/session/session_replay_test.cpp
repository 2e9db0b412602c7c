// Recording and replaying: a scripted headless run recorded in-process (the recorder is the same
// whatever host it wraps), then replayed by the program, must give the run's own trace, sound and
// screens; a damaged recording stops the replay with a message naming its line.

#include <gtest/gtest.h>
#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/files/fd_writer.h"
#include "host/headless/headless_host.h"
#include "host/session/recording_reader.h"
#include "host/session/session_entry.h"
#include "host/session/session_replay.h"
#include "host/session/session_recorder.h"
#include "game/game.h"
#include "platform/errors.h"
#include "platform/pc.h"
#include "support/fuzz_seeds.h"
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
    int presses = 8;
    for (int move = 0; move < 15; ++move) {
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (++presses == 30) script += "shot before_key_30\n";
            script += std::string("press ") + digit + "\n";
        }
        script += move == 4 ? "press alt+s\nwait 2\npress alt+s\nwait 3\n" : "wait 5\n";
        if (move == 4) presses += 2;
    }
    return script + "wait 25\nshot before_the_end\npress alt+e\nwait 2\n";
}

// The script played in-process on the headless host with the recorder around it.
struct RecordedRun {
    std::string recording;
    std::string trace;
};

RecordedRun record(const std::string& script) {
    std::istringstream script_stream(script);
    std::ostringstream trace, console, recording;
    HeadlessOptions options;
    options.trace = &trace;
    options.console = &console;
    options.shots_dir = ::testing::TempDir();
    HeadlessHost headless(script_stream, options);
    SessionRecorder recorder(headless.services(), recording, "in memory");
    int status = 0;
    {
        PcOptions pc_options;
        pc_options.fonts = testing::system_fonts();
        pc_options.picture_path = {KAVORIMENTAS_BUILD_DIR};
        Pc pc(recorder.services(), std::move(pc_options));
        Game game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS});
        try {
            game.run_program();
        } catch (const ProgramEnd& end) {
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

Replayed replay(const fs::path& dir, const std::string& recording, const std::string& extra = "") {
    fs::create_directories(dir / "shots");
    std::ofstream(dir / "session.rec", std::ios::binary) << recording;
    testing::keep_as_seed("replay", recording);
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
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class SessionReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testing::ScratchDir("session_replay");
        run_ = new RecordedRun(record(session_script()));
        testing::keep_as_seed("script", session_script());
        // The same script headless, as it runs without a recorder.
        plain_ = new testing::BinaryRun(testing::run_headless(KAVORIMENTAS_BINARY, dir_->path / "plain", session_script()));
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
    EXPECT_TRUE(fs::exists(first.shots / "time-40.png"));

    const Replayed second = replay(dir_->path / "second", run_->recording, "--shot-at key:30 --shot-at time:40");
    ASSERT_EQ(second.result.status, 0) << second.result.err;
    EXPECT_EQ(second.trace, first.trace);
    for (const std::string shot : {"key-30.png", "time-40.png", "final.png"}) {
        EXPECT_EQ(read_file(second.shots / shot), read_file(first.shots / shot)) << shot;
    }
}

// The size the sound file's header gives for its samples, and the size they have.
std::pair<std::uint32_t, std::uintmax_t> sound_sizes(const fs::path& wav) {
    const std::string bytes = read_file(wav);
    if (bytes.size() < 44) return {0, 1};
    std::uint32_t data_size = 0;
    for (int i = 3; i >= 0; --i) data_size = data_size << 8 | static_cast<std::uint8_t>(bytes[40 + i]);
    return {data_size, bytes.size() - 44};
}

// The lines with one changed: the `nth` line starting with `prefix` (counted from 0) becomes `line`.
std::vector<std::string> with_line(std::vector<std::string> lines, const std::string& prefix, std::size_t nth,
                                   const std::string& line) {
    for (std::string& l : lines) {
        if (l.starts_with(prefix) && nth-- == 0) {
            l = line;
            break;
        }
    }
    return lines;
}

// Each damage, and the start of the message it must give on stderr: one line, printable, with
// the trace and the sound file complete up to where the replay stopped.
TEST_F(SessionReplay, StopsWhereADamagedRecordingPartsFromTheGame) {
    const std::vector<std::string> lines = lines_of(run_->recording);
    std::size_t key_line = 0, wait_line = 0, now_line = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (key_line == 0 && i > lines.size() / 2 && lines[i].starts_with("key ")) key_line = i;
        if (wait_line == 0 && i > lines.size() / 3 && lines[i].starts_with("wait ")) wait_line = i;
        if (now_line == 0 && i > lines.size() / 3 && lines[i].starts_with("now ")) now_line = i;
    }
    ASSERT_NE(key_line, 0u);
    ASSERT_NE(wait_line, 0u);
    ASSERT_NE(now_line, 0u);
    ASSERT_EQ(lines[lines.size() - 3], "trace exit 0");
    const std::string cut_at = std::to_string(lines.size() / 2 + 1);
    std::vector<std::string> changed_key = lines;
    changed_key[key_line] = "key 1 27";  // Esc instead of the digit: the game reads another key
    std::vector<std::string> changed_wait = lines;
    changed_wait[wait_line] = "wait 12345.5";
    std::vector<std::string> after_end = lines;
    after_end.push_back("now 1");
    std::vector<std::string> garbled = lines;
    garbled[5] = "now soon";
    const std::vector<std::string> before_end(lines.begin(), lines.end() - 1);
    const std::string now_at = std::to_string(now_line + 1);
    const double reading = std::stod(lines[now_line].substr(4));
    auto now_changed = [&](const std::string& value) {
        std::vector<std::string> changed = lines;
        changed[now_line] = "now " + value;
        return joined(changed);
    };
    // Whatever the recording holds, a message shows it printably, and no more than a line of it.
    const std::string escapes = R"(\x1B]0;owned\x07\x0D)";
    const std::string long_line(10'000'000, 'a');

    const std::string half = joined(std::vector<std::string>(lines.begin(), lines.begin() + lines.size() / 2));
    struct Case {
        std::string name;
        std::string recording;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"cut inside a line", half + "now 1.2", "at line " + cut_at + ": the recording ends there (cut off inside that line), but the game "},
        {"cut at a line end", half, "at line " + cut_at + ": the recording ends there, but the game "},
        {"cut right after the exit", joined(std::vector<std::string>(lines.begin(), lines.end() - 2)),
         "at line " + std::to_string(lines.size() - 1) + ": the recording ends there, but the game read the clock"},
        {"input after the game's end", joined(before_end) + "poll 1\nkey 30 97\nend 0\n",
         "the game ended with status 0, but the recording has 'poll 1'"},
        {"a close after the game's end", joined(before_end) + "close\nend 0\n",
         "the game ended with status 0, but the recording has 'close'"},
        {"a key changed", joined(changed_key), "at line "},
        {"a deadline changed", joined(changed_wait),
         "at line " + std::to_string(wait_line + 1) + ": the game waited until "},
        {"an entry after the end", joined(after_end),
         "recording session.rec line " + std::to_string(lines.size() + 1) + ": an entry after the end: now 1"},
        {"a line that is no entry", joined(garbled), "recording session.rec line 6: not an entry: now soon"},
        {"not a recording", "press enter\n", "session.rec is not a recording of kavorimentas"},
        {"no time of day", joined(with_line(lines, "start ", 0, "start nan")), "line 3: not a time of day: start nan"},
        {"a clock of no time", now_changed("nan"), "line " + now_at + ": a clock reading out of range: now nan"},
        {"an endless clock", now_changed("inf"), "a clock reading out of range: now inf"},
        {"a clock beyond its range", now_changed("1e18"), "a clock reading out of range: now 1e18"},
        {"a clock before the run", now_changed("-1e18"), "a clock reading out of range"},
        {"a clock a day ahead", now_changed(exact_number(reading + 86400)),
         "line " + now_at + ": the clock jumps ahead further than the recording waited"},
        {"a clock running backwards", now_changed("0"), "line " + now_at + ": the clock runs backwards: now 0"},
        {"control bytes in a trace", joined(with_line(lines, "trace mode ", 0, "trace mode \x1B]0;owned\a\r")),
         "but the recording has 'trace mode " + escapes + "'"},
        {"a line of ten million bytes", joined(with_line(lines, "trace ", 3, long_line)), "line "},
    };
    for (const Case& c : cases) {
        const Replayed run = replay(dir_->path / "damaged", c.recording);
        EXPECT_EQ(run.result.status, 1) << c.name;
        EXPECT_NE(run.result.err.find(c.message), std::string::npos) << c.name << ": " << run.result.err.substr(0, 300);
        EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << c.name;
        EXPECT_LT(run.result.err.size(), 400u) << c.name;
        EXPECT_EQ(std::count_if(run.result.err.begin(), run.result.err.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 0x20 && ch != '\n'; }),
                  0)
            << c.name << ": " << run.result.err;
        // A recording refused as data writes none; one that parts, a finished one.
        if (fs::exists(dir_->path / "damaged" / "sound.wav")) {
            const auto [header_says, samples] = sound_sizes(dir_->path / "damaged" / "sound.wav");
            EXPECT_EQ(header_says, samples) << c.name << ": the sound file is finished";
            fs::remove(dir_->path / "damaged" / "sound.wav");
        }
    }
    // The changed key is found where the game reads it: the trace's last key is the new one.
    const Replayed changed = replay(dir_->path / "changed", joined(changed_key));
    EXPECT_NE(changed.result.err.find("the game traced 'key 27', but the recording has 'trace key"), std::string::npos)
        << changed.result.err;
    EXPECT_NE(changed.trace.find(" key 27\n"), std::string::npos);
    // A recording that goes on after the game's end parts there: the final shot is the game's
    // last screen (the closing notice, 640x400), taken while it was there.
    const Replayed after = replay(dir_->path / "after", joined(before_end) + "poll 1\nkey 30 97\nend 0\n");
    const std::string final_shot = read_file(after.shots / "final.png");
    ASSERT_GT(final_shot.size(), 24u);
    EXPECT_EQ(final_shot.substr(12, 12), std::string("IHDR\0\0\x02\x80\0\0\x01\x90", 12));
    EXPECT_TRUE(after.trace.ends_with(" exit 0\n"));
}

TEST_F(SessionReplay, SaysSoWhenAShotPointIsNeverReached) {
    const Replayed run = replay(dir_->path / "beyond", run_->recording, "--shot-at key:100000 --shot-at time:99999");
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.err,
              "kavorimentas: no shot key-100000.png: the replay never came there\n"
              "kavorimentas: no shot time-99999.png: the replay never came there\n");
    EXPECT_EQ(run.trace, plain_->trace);
}

// Every output is checked against the recording before anything is written: the trace, the sound
// file, the final shot, and a shot the recording itself names (its name with ".png" added).
TEST_F(SessionReplay, NeverWritesOverTheRecording) {
    const fs::path dir = dir_->path / "overwrite";
    fs::create_directories(dir);
    std::vector<std::string> lines = lines_of(run_->recording);
    const auto poll = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("poll "); });
    lines.insert(poll + 1, "shot rec");
    const std::string with_shot = joined(lines);
    struct Case {
        std::string recording_file;
        std::string recording;
        std::string args;
    };
    const Case cases[] = {
        {"final.png", run_->recording, "--trace final.png"},
        {"final.png", run_->recording, "--wav ./final.png"},
        {"final.png", run_->recording, "--shots ."},
        {"rec.png", with_shot, ""},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.recording_file, std::ios::binary) << c.recording;
        const testing::RunResult r =
            run_shell(quoted(KAVORIMENTAS_BINARY) + " --headless --replay " + c.recording_file + " " + c.args, dir);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find("would overwrite the recording " + c.recording_file), std::string::npos)
            << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_EQ(read_file(dir / c.recording_file), c.recording) << c.args;
    }
}

// The replay in-process, as the program runs it: the messages it gives (the game's failure, then
// the replay's own) and its status, with the trace and the sound file finished.
struct InProcessReplay {
    int status = 0;
    std::vector<std::string> messages;
    std::string trace;
};

InProcessReplay replay_in_process(const std::string& recording, const fs::path& wav) {
    InProcessReplay result;
    const RecordingBytes bytes = recording_in_memory(recording);
    RecordingSummary summary;
    try {
        summary = read_recording(bytes, "cut.rec");
    } catch (const FatalError& error) {
        return {1, {error.what()}, ""};
    }
    std::istringstream no_script;
    std::ostringstream trace, console;
    HeadlessOptions options;
    options.trace = &trace;
    options.console = &console;
    options.wav_file = wav;
    options.shots_dir = wav.parent_path();
    HeadlessHost outputs(no_script, options);
    kav::SessionReplay replay(summary, bytes, outputs, {});
    std::string failure;
    try {
        PcOptions pc_options;
        pc_options.fonts = testing::system_fonts();
        pc_options.picture_path = {KAVORIMENTAS_BUILD_DIR};
        Pc pc(replay.services(), std::move(pc_options));
        Game game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS});
        game.run_program();
    } catch (const ProgramEnd& end) {
        result.status = end.status;
    } catch (const FatalError& error) {
        failure = error.what();
        result.status = 1;
        replay.trace("exit 1");
    }
    result.status = replay.finish(result.status, !failure.empty());
    outputs.finish();
    if (!failure.empty()) result.messages.push_back(failure);
    for (const std::string& message : replay.messages()) result.messages.push_back(message);
    result.trace = trace.str();
    return result;
}

// What a session killed at any moment leaves: the recording cut after each of its lines, and
// inside the line after. Each replays to exactly one parting, status 1, its sound file finished;
// the whole recording to status 0 and no message.
TEST(SessionReplayCuts, ARecordingCutAtEveryLineEndsInOnePartingWithItsOutputsWhole) {
    testing::ScratchDir dir("session_replay_cuts");
    const std::string recording = record("wait 1\npress alt+e\nwait 1\n").recording;
    const std::vector<std::string> lines = lines_of(recording);
    ASSERT_GT(lines.size(), 50u);
    const fs::path wav = dir.path / "cut.wav";
    for (std::size_t count = 1; count <= lines.size(); ++count) {
        const std::string whole = joined(std::vector<std::string>(lines.begin(), lines.begin() + count));
        const bool inside = count < lines.size() && count % 2 == 0;
        const std::string cut = inside ? whole + lines[count].substr(0, lines[count].size() / 2) : whole;
        const InProcessReplay run = replay_in_process(cut, wav);
        const std::string what = "cut after line " + std::to_string(count) + (inside ? " and inside the next" : "");
        if (count == lines.size()) {
            EXPECT_EQ(run.status, 0) << what;
            EXPECT_TRUE(run.messages.empty()) << what << ": " << run.messages.front();
            continue;
        }
        EXPECT_EQ(run.status, 1) << what;
        ASSERT_EQ(run.messages.size(), 1u) << what;
        EXPECT_TRUE(run.messages[0].starts_with("kavorimentas: the replay parted from cut.rec at line ") ||
                    run.messages[0].starts_with("kavorimentas: cut.rec is not a recording"))
            << what << ": " << run.messages[0];
        const auto [header_says, samples] = sound_sizes(wav);
        EXPECT_EQ(header_says, samples) << what;
    }
}

// A host that sleeps through the clock's ticks while the game waits for a key (the window, the
// page) must go on doing so under the recorder, or a recorded page wakes at every tick; and the
// text that a host reads out to a player must still reach it.
class SleepingHost final : public HostClock, HostScreen, HostSpeaker, HostKeyboard, HostLog {
public:
    HostServices services() { return {*this, *this, *this, *this, *this}; }
    double now() override { return 0.5; }
    double start_time_of_day() override { return 0; }
    void wait_until(double) override { ++ticks; }
    void wait_for_input(double) override { ++sleeps; }
    double frame_period() override { return 0; }
    void attach_display(const Display&) override {}
    void screen_changed() override {}
    void text_printed(int, int, std::string_view utf8) override { printed += std::string(utf8); }
    void tone(int, double, double) override {}
    void silence(double) override {}
    void attach_input(HostInput&) override {}
    void poll() override {}
    LockState locks() override { return {}; }
    void set_locks(LockState) override {}
    void console_output(std::string_view) override {}
    void trace(std::string_view) override {}
    int ticks = 0;
    int sleeps = 0;
    std::string printed;
};

TEST(SessionRecorderPassesOn, TheWaitForAKeyAsAWaitAndTheTextPrinted) {
    SleepingHost inner;
    std::ostringstream out;
    SessionRecorder recorder(inner.services(), out, "in memory");
    const HostServices recorded = recorder.services();
    recorded.clock.wait_for_input(0.75);
    recorded.screen.text_printed(3, 5, "Anfänger");
    EXPECT_EQ(inner.sleeps, 1);
    EXPECT_EQ(inner.ticks, 0);
    EXPECT_EQ(inner.printed, "Anfänger");
    const std::vector<std::string> lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "wait 0.75") << "a replay meets the game's wait there";
}

// A recording that cannot be written says why, as every output does.
TEST(SessionRecorderFailure, AWriteThatFailsNamesTheRecordingAndTheReason) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FdWriter writer(fd);
    std::ostream out(&writer);
    std::istringstream no_script;
    HeadlessHost headless(no_script, HeadlessOptions{});
    try {
        SessionRecorder recorder(headless.services(), out, "full.rec");
        ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "kavorimentas: cannot write the recording full.rec (No space left on device)");
    }
}

}  // namespace
}  // namespace kav
