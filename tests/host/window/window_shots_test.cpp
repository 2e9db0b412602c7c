// F12 in the real window under a virtual X server: every press is a shot, however close the
// presses come, and a held key is one.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/process.h"
#include "support/x_session.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Background;
using testing::eventually;
using testing::read_file;

std::set<std::string> files_in(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().stem().string());
    return names;
}

std::set<std::string> recorded_shots(const fs::path& recording) {
    std::set<std::string> names;
    std::istringstream in(read_file(recording));
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("shot ")) names.insert(line.substr(5));
    }
    return names;
}

// Two presses and releases in one flush of the X connection get the same time stamp from the
// server, as presses do that reach it while it is busy; SDL takes the second for a repeat of
// the first.
TEST(WindowShots, TwoPressesTogetherAreTwoShotsAndAHeldKeyIsOne) {
    testing::ScratchDir dir("window_shots");
    if (const auto missing = testing::missing_window_tools(dir.path)) GTEST_SKIP() << *missing;
    const testing::XServer server(dir.path);
    ASSERT_TRUE(server.ready()) << "the X server did not start";
    std::vector<std::string> environment = testing::window_environment(server, dir.path / "sound.raw");
    environment.push_back("HOME=" + (dir.path / "home").string());
    const fs::path recording = dir.path / "session.rec", pictures = dir.path / "home" / "Pictures";
    Background game({KAVORIMENTAS_BINARY, "--record", recording.string()}, environment, dir.path);
    const testing::RunResult search = server.run("timeout 20 xdotool search --sync --pid " + std::to_string(game.pid()));
    ASSERT_EQ(search.status, 0) << "no window appeared";
    ASSERT_EQ(server.run("xdotool windowfocus --sync " + search.out.substr(0, search.out.find('\n'))).status, 0);
    ASSERT_TRUE(eventually([&] { return read_file(recording).find("trace mode title") != std::string::npos; }));

    testing::press_at_once(server, "F12", 2);
    EXPECT_TRUE(eventually([&] { return files_in(pictures).size() == 2; }, 10s)) << files_in(pictures).size();
    // Held for longer than the keyboard waits before it repeats a key.
    ASSERT_EQ(server.run("xdotool keydown F12 sleep 1.5 keyup F12").status, 0);
    EXPECT_TRUE(eventually([&] { return files_in(pictures).size() == 3; }, 10s)) << files_in(pictures).size();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(files_in(pictures).size(), 3u) << "the held key's repeats took no shots";

    ASSERT_EQ(server.run("xdotool key alt+e").status, 0);
    EXPECT_EQ(game.wait_for_end(15s), std::optional<int>(0));
    EXPECT_EQ(read_file(dir.path / "stderr.txt"), "");
    EXPECT_EQ(recorded_shots(recording), files_in(pictures)) << "the recording names every shot";
}

}  // namespace
}  // namespace kav
