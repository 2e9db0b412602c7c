#pragma once
// The game in its window under a virtual X server, on the title screen, its window focused and
// the keyboard taken over: Caps Lock and Num Lock were on at start and are off now.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "host/keyboard/keyboard_locks.h"
#include "support/png_reader.h"
#include "support/process.h"
#include "support/x_session.h"

namespace kav::testing {

inline const LockState locks_at_start{true, true, false};

class WindowGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = missing_window_tools(dir.path)) GTEST_SKIP() << *missing;
        server = std::make_unique<XServer>(dir.path);
        ASSERT_TRUE(server->ready()) << "the X server did not start";
        // A server just started on a busy machine may turn a client away at first.
        ASSERT_TRUE(eventually([&] { return (locks = KeyboardLocks::open(server->display().c_str())) != nullptr; }));
        locks->write(locks_at_start);
        game = std::make_unique<Background>(std::vector<std::string>{KAVORIMENTAS_BINARY},
                                            window_environment(*server, dir.path / "sound.raw"), dir.path);
        const RunResult search = x("timeout 20 xdotool search --sync --pid " + std::to_string(game->pid()));
        ASSERT_EQ(search.status, 0) << "no window appeared";
        window = search.out.substr(0, search.out.find('\n'));
        ASSERT_EQ(x("xdotool windowfocus --sync " + window).status, 0);
        ASSERT_TRUE(eventually([&] { return locks->read() == LockState{}; })) << "the game takes the locks over";
    }

    RunResult x(const std::string& command) { return server->run(command); }

    // The title screen's light grey panel is in the window.
    bool title_shown() {
        return eventually([&] {
            if (x("import -window " + window + " shot.png").status != 0) return false;
            const PngImage shot = read_png((dir.path / "shot.png").string());
            return shot.width == 640 && shot.at(320, 200 * 480 / 350) == 0xAAAAAA;
        });
    }

    std::string out() { return read_file(dir.path / "stdout.txt"); }
    std::string err() { return read_file(dir.path / "stderr.txt"); }
    bool closing_notice_shown() { return out().find("Unsere aktuelle Freeware") != std::string::npos; }

    ScratchDir dir{"window_game"};
    std::unique_ptr<XServer> server;
    std::unique_ptr<KeyboardLocks> locks;
    std::unique_ptr<Background> game;
    std::string window;
};

}  // namespace kav::testing
