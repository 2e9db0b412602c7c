#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/png_reader.h"
#include "support/process.h"
#include "host/x11_locks.h"

namespace kav {
namespace {

using namespace std::chrono_literals;
using testing::quoted;
using testing::run_shell;

// A program started in the background, stopped when the test is done with it.
class Background {
public:
    Background(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::filesystem::path& dir) {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
            ::unsetenv("SDL_VIDEODRIVER");
            ::freopen("stdout.txt", "w", stdout);
            ::freopen("stderr.txt", "w", stderr);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
    }
    // Asked to end first, so that the X server removes its lock file and socket.
    ~Background() {
        if (!running()) return;
        ::kill(pid_, SIGTERM);
        if (!wait_for_end(3s)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !status_; }
    // Waits up to `limit` for the program to end; its exit status, or nullopt if it still runs.
    std::optional<int> wait_for_end(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!status_ && std::chrono::steady_clock::now() < until) {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            else std::this_thread::sleep_for(50ms);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

template <typename Check>
bool eventually(Check check, std::chrono::milliseconds limit = 15s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (check()) return true;
        std::this_thread::sleep_for(200ms);
    }
    return check();
}

bool grey(std::uint32_t p) { return p == 0xAAAAAA; }

// Mesa's GL driver (swrast_dri.so under Xvfb) holds blocks that stay reachable until libGL
// unloads the driver as the window closes; the leak checker then finds them in a module that is
// gone, which no suppression can name. Loaded from the start, the driver stays to the end and its
// blocks stay reachable, so the leak check can run; what the system's libraries really leave
// behind (libdbus) is named in tests/lsan.supp.
std::vector<std::string> leak_check_environment() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (asan == nullptr) return {};
    const std::string options = std::string("ASAN_OPTIONS=") + asan;
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (std::filesystem::exists(driver)) {
            // The report of the suppressed leaks would be the game's only line on stderr.
            const char* lsan = std::getenv("LSAN_OPTIONS");
            return {options + ":verify_asan_link_order=0", std::string("LD_PRELOAD=") + driver,
                    std::string("LSAN_OPTIONS=") + (lsan != nullptr ? lsan : "") + ":print_suppressions=0"};
        }
    }
    return {options + ":detect_leaks=0"};
}

// The real window host under a virtual X server: the window shows the title screen, keys typed
// into it reach the game (Alt+S sounds its signal, Alt+E ends the program with the closing
// notice), and the lock states come back.
TEST(WindowHost, ShowsTheTitleTakesKeysAndGivesTheLocksBack) {
    if (run_shell("command -v Xvfb && command -v xdotool && command -v import && command -v xdpyinfo",
                  ::testing::TempDir()).status != 0) {
        GTEST_SKIP() << "Xvfb, xdotool, xdpyinfo or ImageMagick's import is not installed";
    }
    testing::ScratchDir dir("window_host");
    int number = 300 + ::getpid() % 600;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
        ++number;
    }
    const std::string display = ":" + std::to_string(number);
    Background xvfb({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, dir.path);
    ASSERT_TRUE(eventually([&] { return run_shell("xdpyinfo -display " + display, dir.path).status == 0; }))
        << "the X server did not start";
    auto x = [&](const std::string& command) { return run_shell("DISPLAY=" + display + " " + command, dir.path); };

    // A server that already answers xdpyinfo may not yet take keyboard-extension clients on a
    // busy machine: wait for that too.
    std::unique_ptr<X11Locks> locks;
    ASSERT_TRUE(eventually([&] { return (locks = X11Locks::open(display.c_str())) != nullptr; }))
        << "the X server's keyboard extension did not answer";
    locks->write(LockState{true, true, false});
    ASSERT_EQ(locks->read(), (LockState{true, true, false}));

    // SDL's file audio driver stands in for a sound card, so that the speaker's path to the
    // device is checked too.
    const std::filesystem::path sound_file = dir.path / "sound.raw";
    std::vector<std::string> environment = {"DISPLAY=" + display, "SDL_AUDIODRIVER=disk",
                                            "SDL_DISKAUDIOFILE=" + sound_file.string()};
    for (const std::string& setting : leak_check_environment()) environment.push_back(setting);
    Background game({KAVORIMENTAS_BINARY}, environment, dir.path);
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
