// A session in the real window under a virtual X server, played with real key presses and
// recorded; then replayed headless. The player's F12 shots, the replay's shots of the same
// moments and a headless shot of the same screen must be the same files, and the replay must
// read the keys and play the tones the window did.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/trace_reading.h"
#include "support/x_session.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Background;
using testing::eventually;
using testing::quoted;
using testing::read_file;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t count_of(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The recording's trace entries of one kind, as the trace has them without their time stamps.
std::vector<std::string> recorded_events(const std::vector<std::string>& recording, const std::string& kind) {
    std::vector<std::string> events;
    for (const std::string& line : recording) {
        if (line.starts_with("trace " + kind + " ")) events.push_back(line.substr(6));
    }
    return events;
}

std::vector<std::string> shots_in(const std::vector<std::string>& recording) {
    std::vector<std::string> names;
    for (const std::string& line : recording) {
        if (line.starts_with("shot ")) names.push_back(line.substr(5));
    }
    return names;
}

TEST(WindowSession, RecordedWithRealKeysReplaysHeadlessToTheSameScreens) {
    testing::ScratchDir dir("window_session");
    if (const auto missing = testing::missing_window_tools(dir.path)) GTEST_SKIP() << *missing;
    const testing::XServer server(dir.path);
    ASSERT_TRUE(server.ready()) << "the X server did not start";
    auto x = [&](const std::string& command) { return server.run(command); };

    // The pictures folder comes from the player's dirs file, and does not exist yet.
    const fs::path home = dir.path / "home", pictures = home / "Bilder";
    fs::create_directories(dir.path / "config");
    std::ofstream(dir.path / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    std::vector<std::string> environment = testing::window_environment(server, dir.path / "sound.raw");
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_CONFIG_HOME=" + (dir.path / "config").string());
    const fs::path recording_file = dir.path / "session.rec";
    Background game({KAVORIMENTAS_BINARY, "--record", recording_file.string()}, environment, dir.path);
    const testing::RunResult search = x("timeout 20 xdotool search --sync --pid " + std::to_string(game.pid()));
    ASSERT_EQ(search.status, 0) << "no window appeared";
    const std::string window = search.out.substr(0, search.out.find('\n'));
    ASSERT_EQ(x("xdotool windowfocus --sync " + window).status, 0);

    auto recorded = [&] { return lines_of(read_file(recording_file)); };
    auto key = [&](const std::string& keys) { ASSERT_EQ(x("xdotool key --delay 20 " + keys).status, 0) << keys; };
    auto pause = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
    auto title = [&] { const testing::RunResult r = x("xdotool getwindowname " + window); return r.out; };

    // The title menu, drawn and waiting: a shot, named in the window's title for two seconds.
    ASSERT_TRUE(eventually([&] { return count_of(recorded(), "trace mode title") == 1; })) << read_file(recording_file);
    pause(2s);
    key("F12");
    ASSERT_TRUE(eventually([&] { return title().find("saved " + pictures.string()) != std::string::npos; }, 5s))
        << title();
    EXPECT_TRUE(eventually([&] { return title() == "Kavorimentas\n"; }, 5s)) << title();

    // The explanation page and back, START, the beginner level and three games.
    key("Return");
    pause(4s);
    key("x");
    pause(1500ms);
    key("Right");
    pause(500ms);
    key("Right");
    pause(500ms);
    key("Return");
    pause(6s);
    key("a");
    pause(5s);
    key("3");
    pause(6s);

    // Every digit at each move: the first free cell is taken, the others are thrown away. Sound
    // off and on again in the middle, and a shot. The match is over with its melody.
    for (int move = 0; move < 60 && recorded_events(recorded(), "melody").empty(); ++move) {
        key("1 2 3 4 5 6 7 8 9");
        if (move == 3) key("F12");
        if (move == 5) {
            key("alt+s");
            pause(1s);
            key("alt+s");
        }
        pause(1500ms);
    }
    ASSERT_FALSE(recorded_events(recorded(), "melody").empty()) << "the match did not end";
    // The play-again question, typed out; a shot of it, and Alt+E.
    pause(8s);
    key("F12");
    pause(1s);
    key("alt+e");
    const std::optional<int> status = game.wait_for_end(15s);
    ASSERT_TRUE(status) << "Alt+E did not end the program";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(read_file(dir.path / "stderr.txt"), "");

    const std::vector<std::string> recording = recorded();
    ASSERT_FALSE(recording.empty());
    EXPECT_EQ(recording.front(), "kavorimentas recording 1");
    EXPECT_EQ(recording.back(), "end 0");
    const std::vector<std::string> shots = shots_in(recording);
    ASSERT_EQ(shots.size(), 3u);
    for (const std::string& shot : shots) EXPECT_TRUE(fs::exists(pictures / (shot + ".png"))) << shot;

    fs::create_directories(dir.path / "replay");
    const testing::RunResult replay = testing::run_shell(
        quoted(KAVORIMENTAS_BINARY) + " --headless --replay ../session.rec --shots . --trace trace.txt", dir.path / "replay");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    for (const std::string& shot : shots) {
        EXPECT_EQ(read_file(dir.path / "replay" / (shot + ".png")), read_file(pictures / (shot + ".png"))) << shot;
    }
    EXPECT_EQ(read_file(dir.path / "replay" / "final.png"), read_file(pictures / (shots.back() + ".png")))
        << "the last screen before Alt+E";

    // The replay read the keys typed and played the tones heard, the sound switch's signals too.
    const std::string trace = read_file(dir.path / "replay" / "trace.txt");
    const std::vector<std::string> keys = testing::traced_events(trace, "key");
    EXPECT_EQ(keys, recorded_events(recording, "key"));
    EXPECT_EQ(testing::traced_events(trace, "tone"), recorded_events(recording, "tone"));
    const std::vector<std::string> menu_keys = {"key 13", "key 120", "key 0,77", "key 0,77", "key 13", "key 97", "key 51"};
    ASSERT_GT(keys.size(), menu_keys.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 7), menu_keys);
    for (std::size_t i = menu_keys.size(); i < keys.size(); ++i) {
        EXPECT_TRUE(keys[i] >= "key 49" && keys[i] <= "key 57") << keys[i];
    }
    const std::vector<int> tones = testing::traced_frequencies(trace);
    for (const std::vector<int>& signal : {std::vector<int>{160, 80, 40}, std::vector<int>{300, 400, 500}}) {
        EXPECT_NE(std::search(tones.begin(), tones.end(), signal.begin(), signal.end()), tones.end()) << signal[0];
    }

    // The first shot is the same file as a headless shot of the title menu.
    const testing::BinaryRun headless =
        testing::run_headless(KAVORIMENTAS_BINARY, dir.path / "headless", "wait 3\nshot title\n");
    EXPECT_EQ(read_file(headless.shots / "title.png"), read_file(pictures / (shots.front() + ".png")));
}

// Killed without warning, the program leaves a recording of whole lines, which replays up to
// its end and then says where it stops.
TEST(WindowSession, AKilledRecordingIsGoodUpToItsLastLine) {
    testing::ScratchDir dir("window_session_killed");
    if (const auto missing = testing::missing_window_tools(dir.path)) GTEST_SKIP() << *missing;
    const testing::XServer server(dir.path);
    ASSERT_TRUE(server.ready()) << "the X server did not start";
    const fs::path recording_file = dir.path / "session.rec";
    Background game({KAVORIMENTAS_BINARY, "--record", recording_file.string()},
                    testing::window_environment(server, dir.path / "sound.raw"), dir.path);
    ASSERT_TRUE(eventually([&] { return count_of(lines_of(read_file(recording_file)), "trace mode title") == 1; }));
    std::this_thread::sleep_for(1s);
    ::kill(game.pid(), SIGKILL);
    ASSERT_TRUE(game.wait_for_end(5s));

    const std::string recording = read_file(recording_file);
    ASSERT_FALSE(recording.empty());
    EXPECT_EQ(recording.back(), '\n');
    const std::string last_line = std::to_string(std::count(recording.begin(), recording.end(), '\n') + 1);
    const testing::RunResult replay =
        testing::run_shell(quoted(KAVORIMENTAS_BINARY) + " --headless --replay session.rec --shots .", dir.path);
    EXPECT_EQ(replay.status, 1);
    EXPECT_NE(replay.err.find("the replay parted from session.rec at line " + last_line +
                              ": the recording ends there, but the game "),
              std::string::npos)
        << replay.err;
    EXPECT_TRUE(fs::exists(dir.path / "final.png")) << "the screen where it stopped";
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

// Keys that arrive together each keep the modifiers of their own X event: in the burst
// Alt+S 9 8 Alt+S 7 the digits come without Alt, and both Alt+S switch the sound.
TEST(WindowKeys, EachKeyOfABurstTakesTheModifiersOfItsOwnEvent) {
    testing::ScratchDir dir("window_keys_burst");
    if (const auto missing = testing::missing_window_tools(dir.path)) GTEST_SKIP() << *missing;
    const testing::XServer server(dir.path);
    ASSERT_TRUE(server.ready()) << "the X server did not start";
    const fs::path recording_file = dir.path / "session.rec";
    Background game({KAVORIMENTAS_BINARY, "--record", recording_file.string()},
                    testing::window_environment(server, dir.path / "sound.raw"), dir.path);
    const testing::RunResult search = server.run("timeout 20 xdotool search --sync --pid " + std::to_string(game.pid()));
    ASSERT_EQ(search.status, 0) << "no window appeared";
    const std::string window = search.out.substr(0, search.out.find('\n'));
    ASSERT_EQ(server.run("xdotool windowfocus --sync " + window).status, 0);
    // The title menu reads every key (and drops what it does not know).
    ASSERT_TRUE(eventually([&] { return count_of(lines_of(read_file(recording_file)), "trace mode title") == 1; }));
    std::this_thread::sleep_for(1s);

    testing::type_at_once(server, {"alt+s", "9", "8", "alt+s", "7"});
    ASSERT_TRUE(eventually([&] { return recorded_events(lines_of(read_file(recording_file)), "key").size() >= 3; }));
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(server.run("xdotool key alt+e").status, 0);
    EXPECT_EQ(game.wait_for_end(10s), std::optional<int>(0));

    const std::vector<std::string> recording = lines_of(read_file(recording_file));
    EXPECT_EQ(recorded_events(recording, "key"), (std::vector<std::string>{"key 57", "key 56", "key 55"}));
    std::vector<std::string> tones;
    for (const std::string& tone : recorded_events(recording, "tone")) tones.push_back(tone.substr(0, tone.find(' ', 5)));
    EXPECT_EQ(tones, (std::vector<std::string>{"tone 160", "tone 80", "tone 40", "tone 300", "tone 400", "tone 500"}))
        << "both Alt+S switched the sound, off and on again";
}

}  // namespace
}  // namespace kav
