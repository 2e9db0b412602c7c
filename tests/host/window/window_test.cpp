#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "support/png_reader.h"
#include "support/process.h"
#include "support/x_session.h"
#include "host/keyboard/keyboard_locks.h"

namespace kav {
namespace {

using namespace std::chrono_literals;
using testing::Background;
using testing::eventually;

bool grey(std::uint32_t p) { return p == 0xAAAAAA; }

// The real window host under a virtual X server: the window shows the title screen, keys typed
// into it reach the game (Alt+S sounds its signal, Alt+E ends the program with the closing
// notice), and the lock states come back.
TEST(WindowHost, ShowsTheTitleTakesKeysAndGivesTheLocksBack) {
    testing::ScratchDir dir("window_host");
    if (const auto missing = testing::missing_window_tools(dir.path)) GTEST_SKIP() << *missing;
    const testing::XServer server(dir.path);
    ASSERT_TRUE(server.ready()) << "the X server did not start";
    auto x = [&](const std::string& command) { return server.run(command); };
    // A server just started on a busy machine may turn a client away at first.
    std::unique_ptr<KeyboardLocks> locks;
    ASSERT_TRUE(eventually([&] { return (locks = KeyboardLocks::open(server.display().c_str())) != nullptr; }));
    locks->write(LockState{true, true, false});
    ASSERT_EQ(locks->read(), (LockState{true, true, false}));

    // SDL's file audio driver stands in for a sound card, so that the speaker's path to the
    // device is checked too.
    const std::filesystem::path sound_file = dir.path / "sound.raw";
    Background game({KAVORIMENTAS_BINARY}, testing::window_environment(server, sound_file), dir.path);
    const testing::RunResult search = x("timeout 20 xdotool search --sync --pid " + std::to_string(game.pid()));
    ASSERT_EQ(search.status, 0) << "no window appeared";
    const std::string window = search.out.substr(0, search.out.find('\n'));
    ASSERT_EQ(x("xdotool windowfocus --sync " + window).status, 0);

    // The title screen, in a 640x480 window: its black surround and the light grey panel
    // (title-mode row y appears at window row y * 480 / 350).
    testing::PngImage shot;
    const bool title_shown = eventually([&] {
        if (x("import -window " + window + " shot.png").status != 0) return false;
        shot = testing::read_png((dir.path / "shot.png").string());
        return shot.width == 640 && shot.height == 480 && shot.at(5, 5) == 0 && shot.at(634, 474) == 0 &&
               grey(shot.at(320, 200 * 480 / 350)) && grey(shot.at(150, 215 * 480 / 350));
    });
    EXPECT_TRUE(title_shown) << "size " << shot.width << "x" << shot.height;
    EXPECT_TRUE(eventually([&] { return locks->read() == LockState{}; })) << "the game runs with the locks off";

    ASSERT_EQ(x("xdotool key alt+s").status, 0);  // the falling signal, 160 Hz first
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(x("xdotool key alt+e").status, 0);
    const std::optional<int> status = game.wait_for_end(15s);
    ASSERT_TRUE(status) << "Alt+E did not end the program";
    EXPECT_EQ(*status, 0);
    const std::string out = testing::read_file(dir.path / "stdout.txt");
    EXPECT_NE(out.find("Unsere aktuelle Freeware finden Sie im Internet:"), std::string::npos) << out;
    EXPECT_EQ(testing::read_file(dir.path / "stderr.txt"), "");

    // 48000 Hz, 16-bit mono: the signal's first tone is a square wave of 300 samples a period.
    const std::string sound = testing::read_file(sound_file);
    std::vector<std::int16_t> samples(sound.size() / 2);
    std::memcpy(samples.data(), sound.data(), samples.size() * 2);
    std::vector<std::size_t> edges;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) edges.push_back(i);
    }
    ASSERT_GE(edges.size(), 3u) << "no tone reached the sound device";
    EXPECT_NEAR(static_cast<double>(edges[2] - edges[0]) / 2, 300.0, 2.0);
    EXPECT_EQ(locks->read(), (LockState{true, true, false})) << "the locks found at start are back";
}

}  // namespace
}  // namespace kav
