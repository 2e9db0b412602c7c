// The window under a real Wayland compositor with SDL's Wayland driver: weston in a window of a
// virtual X server, through which the keys and clicks of the X server's test extension reach
// it. The game is seen in the X server's screen, where weston shows its output.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/keyboard/keyboard_locks.h"
#include "support/png_reader.h"
#include "support/process.h"
#include "support/x_session.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Where the game's picture is on the screen: its top left corner and its width.
struct Picture {
    int x = 0;
    int y = 0;
    int width = 0;
};

// The title screen's top rows are black from edge to edge, and nothing else on weston's screen
// (its panel, its background, a window's title bar) is exactly black along a whole row of the
// game's width: the first such run is the picture's top row.
std::optional<Picture> title_picture(const PngImage& shot) {
    for (int y = 0; y < shot.height; ++y) {
        int run = 0;
        for (int x = 0; x <= shot.width; ++x) {
            if (x < shot.width && shot.at(x, y) == 0) {
                ++run;
                continue;
            }
            if (run >= 640) return Picture{x - run, y, run};
            run = 0;
        }
    }
    return std::nullopt;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class WindowWayland : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = missing_wayland_tools(dir.path)) GTEST_SKIP() << *missing;
        server = std::make_unique<XServer>(dir.path);
        ASSERT_TRUE(server->ready()) << "the X server did not start";
        ASSERT_TRUE(eventually([&] { return (locks = KeyboardLocks::open(server->display().c_str())) != nullptr; }));
    }

    // weston on the X server; the keyboard's lock states as `desktop_locks` when it starts.
    void start_compositor(LockState desktop_locks = {}) {
        locks->write(desktop_locks);
        compositor = std::make_unique<Compositor>(*server, dir.path);
        ASSERT_TRUE(compositor->ready()) << "weston did not start: " << read_file(dir.path / "weston" / "stderr.txt");
        // weston draws the pointer into its output: out of the way, over its background.
        point_at(1020, 760);
    }

    // The game, recording, with `video_driver` as SDL_VIDEODRIVER (empty: the program's own
    // choice), both displays there, and its pictures folder in its own home.
    void start_game(const std::string& video_driver = "wayland") {
        std::vector<std::string> environment = wayland_environment(*server, *compositor, dir.path / "sound.raw");
        environment.push_back("HOME=" + (dir.path / "home").string());
        if (!video_driver.empty()) environment.push_back("SDL_VIDEODRIVER=" + video_driver);
        fs::remove(dir.path / "session.rec");  // of a game started before
        game = std::make_unique<Background>(
            std::vector<std::string>{KAVORIMENTAS_BINARY, "--record", (dir.path / "session.rec").string()}, environment,
            dir.path);
    }

    // The title screen in a window of its own size, as weston shows it.
    void wait_for_the_title() {
        ASSERT_TRUE(eventually([&] {
            const std::optional<Picture> found = title_picture(screen());
            if (found && found->width == 640 && grey(found->x + 320, found->y + 200 * 480 / 350)) picture = *found;
            return picture.width == 640;
        }, 30s)) << "no title screen in a window: " << err();
        std::this_thread::sleep_for(1s);  // the title menu waits for keys
    }

    PngImage screen() {
        last_screen = {};
        if (x("import -window root screen.png").status == 0) last_screen = read_png((dir.path / "screen.png").string());
        return last_screen;
    }
    bool grey(int px, int py) const {
        return px < last_screen.width && py < last_screen.height && last_screen.at(px, py) == 0xAAAAAA;
    }

    RunResult x(const std::string& command) { return server->run(command); }
    void key(const std::string& keys) { ASSERT_EQ(x("xdotool key --delay 20 " + keys).status, 0) << keys; }

    // The close button of the window's title bar, which SDL draws through libdecor: the bright
    // glyph nearest the bar's right end, halfway down the bar above the picture.
    std::optional<std::pair<int, int>> close_button() {
        const PngImage shot = screen();
        const std::optional<Picture> found = title_picture(shot);
        if (!found || found->width != 640 || found->y < 2) return std::nullopt;
        const std::uint32_t bar = shot.at(found->x + 2, found->y - 1);
        int top = found->y - 1;
        while (top > 0 && shot.at(found->x + 2, top - 1) == bar) --top;
        const int middle = (top + found->y) / 2;
        for (int px = found->x + found->width - 1; px > found->x + found->width / 2; --px) {
            const std::uint32_t p = shot.at(px, middle);
            if (((p >> 16) & 0xFF) > 0x90 && ((p >> 8) & 0xFF) > 0x90 && (p & 0xFF) > 0x90) return std::pair{px, middle};
        }
        return std::nullopt;
    }

    // weston's X11 backend moves its pointer by how far the X pointer moved, from where its
    // own pointer was: pushed into the corner at (0, 0) first, it then goes where it is sent.
    void point_at(int px, int py) {
        ASSERT_EQ(x("xdotool mousemove 1023 767 sleep 0.1 mousemove 0 0 sleep 0.1 mousemove " + std::to_string(px) +
                    " " + std::to_string(py))
                      .status,
                  0);
    }

    void click_close_button() {
        std::optional<std::pair<int, int>> button;
        ASSERT_TRUE(eventually([&] { return (button = close_button()).has_value(); })) << "no close button";
        point_at(button->first, button->second);
        std::this_thread::sleep_for(200ms);
        ASSERT_EQ(x("xdotool click 1").status, 0);
    }

    // SDL 2.26's window under weston now and then comes without its title bar (about one in
    // eight here, with libdecor 0.1.1): such a game is ended and started again, three times at most.
    void start_game_with_a_title_bar() {
        for (int tries = 1;; ++tries) {
            start_game();
            wait_for_the_title();
            if (eventually([&] { return close_button().has_value(); }, 3s) || tries == 3) return;
            ::kill(game->pid(), SIGTERM);
            ASSERT_TRUE(game->wait_for_end(15s));
        }
    }

    std::vector<std::string> recorded() { return lines_of(read_file(dir.path / "session.rec")); }
    bool recorded_a(const std::string& start) {
        for (const std::string& line : recorded()) {
            if (line.starts_with(start)) return true;
        }
        return false;
    }
    // The lock states the game believed in with its last key press (the recording's last key).
    std::string locks_of_the_last_key() {
        std::string found = "none";
        for (const std::string& line : recorded()) {
            if (line.starts_with("key ")) found = line.substr(line.find("locks=") + 6);
        }
        return found;
    }

    void expect_the_normal_end() {
        const std::optional<int> status = game->wait_for_end(15s);
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_EQ(*status, 0);
        EXPECT_NE(read_file(dir.path / "stdout.txt").find("Unsere aktuelle Freeware"), std::string::npos);
        EXPECT_EQ(err(), "");
    }
    std::string err() { return read_file(dir.path / "stderr.txt"); }

    // Torn down in reverse: the game, then weston, then the X server.
    ScratchDir dir{"window_wayland"};
    std::unique_ptr<XServer> server;
    std::unique_ptr<KeyboardLocks> locks;
    std::unique_ptr<Compositor> compositor;
    std::unique_ptr<Background> game;
    PngImage last_screen;
    Picture picture;
};

// F12 saves the screen, F11 switches to full screen and back, a match is played to its result
// by the digits, and Alt+E ends the program the normal way.
TEST_F(WindowWayland, PlaysAMatchByKeysWithTheShotAndFullScreenKeys) {
    start_compositor();
    start_game();
    wait_for_the_title();
    ASSERT_FALSE(x("xdotool search --pid " + std::to_string(game->pid())).status == 0) << "a window of its own on X";

    key("F12");
    const fs::path pictures = dir.path / "home" / "Pictures";
    ASSERT_TRUE(eventually([&] { return recorded_a("shot "); }, 10s)) << "F12 took no shot";
    int shots = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(pictures)) {
        EXPECT_EQ(read_png(entry.path().string()).width, 640) << entry.path();
        ++shots;
    }
    EXPECT_EQ(shots, 1);

    // In full screen the picture covers weston's whole output (1024x768, 4:3), panel and all.
    key("F11");
    EXPECT_TRUE(eventually([&] {
        const std::optional<Picture> found = title_picture(screen());
        return found && found->x == 0 && found->y == 0 && found->width == 1024 && grey(512, 200 * 768 / 350);
    })) << "F11 did not switch to full screen";
    key("F11");
    EXPECT_TRUE(eventually([&] {
        const std::optional<Picture> found = title_picture(screen());
        return found && found->width == 640;
    })) << "F11 did not switch back to the window";

    // START, the beginner level, a match of three games; every digit at each move.
    key("Right Right Return");
    std::this_thread::sleep_for(4s);
    key("a");
    std::this_thread::sleep_for(4s);
    key("3");
    std::this_thread::sleep_for(4s);
    ASSERT_TRUE(eventually([&] {
        x("xdotool key --delay 20 1 2 3 4 5 6 7 8 9");
        std::this_thread::sleep_for(1s);
        return recorded_a("trace melody ");
    }, 180s)) << "the match did not reach its result";
    std::this_thread::sleep_for(8s);  // the play-again question is typed out
    key("alt+e");
    expect_the_normal_end();
    EXPECT_EQ(recorded().back(), "end 0");
}

// The close button of the window's title bar ends the program as Alt+E does.
TEST_F(WindowWayland, ClosingTheWindowEndsTheProgramAsAltEDoes) {
    start_compositor();
    start_game_with_a_title_bar();
    click_close_button();
    expect_the_normal_end();
    EXPECT_TRUE(recorded_a("close")) << "ended by the close request";
}

// The program cannot read or set the desktop's lock states under Wayland: it knows them as SDL
// reports them with each key, and what it sets at start and gives back at the end is its own
// belief; the keyboard keeps the states it has. (What SDL tells differs between its versions:
// SDL 2.26 follows the lock keys pressed from all off, SDL 2.32 the compositor's states.)
TEST_F(WindowWayland, LeavesTheDesktopsLockStatesAsTheyAre) {
    const LockState desktop{true, true, false};
    start_compositor(desktop);
    start_game();
    wait_for_the_title();
    EXPECT_EQ(locks->read(), desktop) << "the game took the locks over in its own belief only";

    key("x");  // the title menu drops it
    ASSERT_TRUE(eventually([&] { return locks_of_the_last_key() != "none"; }, 10s));
    const std::string before = locks_of_the_last_key();
    key("Caps_Lock x");
    ASSERT_TRUE(eventually([&] { return locks_of_the_last_key() != before; }, 10s))
        << "Caps Lock did not reach the game: " << before;
    // Alt+E would be a plain key if the game now believed a lock on: a request to end instead.
    ASSERT_EQ(::kill(game->pid(), SIGTERM), 0);
    expect_the_normal_end();
    EXPECT_EQ(locks->read(), (LockState{false, true, false})) << "the keyboard as Caps Lock left it, not as at start";
}

// With both an X server and a Wayland compositor there, the program takes SDL's choice: X11.
TEST_F(WindowWayland, TakesX11WhenBothAreThere) {
    start_compositor();
    start_game("");
    const RunResult search = x("timeout 20 xdotool search --sync --pid " + std::to_string(game->pid()));
    EXPECT_EQ(search.status, 0) << "no window on the X server";
    ASSERT_EQ(x("xdotool windowfocus --sync " + search.out.substr(0, search.out.find('\n'))).status, 0);
    std::this_thread::sleep_for(1s);
    key("alt+e");
    expect_the_normal_end();
}

}  // namespace
}  // namespace kav::testing
