#include "support/x_session.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "host/keyboard/keyboard_locks.h"

namespace kav::testing {

using namespace std::chrono_literals;

namespace {

[[noreturn]] void exec_in(const std::filesystem::path& dir, const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    // SDL's own choice of video driver, unless the test makes one.
    ::unsetenv("SDL_VIDEODRIVER");
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

}  // namespace

Background::Background(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       const std::filesystem::path& dir) {
    pid_ = ::fork();
    if (pid_ == 0) {
        // What the test means it to read is nothing, whatever the test's own input is.
        if (::freopen("/dev/null", "r", stdin) == nullptr) ::_exit(127);
        if (::freopen((dir / "stdout.txt").c_str(), "w", stdout) == nullptr) ::_exit(127);
        if (::freopen((dir / "stderr.txt").c_str(), "w", stderr) == nullptr) ::_exit(127);
        exec_in(dir, argv, environment);
    }
}

// Asked to end first, so that an X server removes its lock file and socket.
Background::~Background() {
    if (!running()) return;
    ::kill(pid_, SIGTERM);
    if (!wait_for_end(3s)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> Background::wait_for_end(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && !status_) {
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        else if (std::chrono::steady_clock::now() >= until) break;
        else std::this_thread::sleep_for(50ms);
    }
    return status_;
}

XServer::XServer(const std::filesystem::path& dir) : dir_(dir) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return;
    server_.pid_ = ::fork();
    if (server_.pid_ == 0) {
        ::close(pipe_fds[0]);
        if (::freopen("/dev/null", "w", stdout) == nullptr || ::freopen("/dev/null", "w", stderr) == nullptr) {
            ::_exit(127);
        }
        // -noreset: a server that resets when its last client leaves refuses connections for a
        // moment, and the probe below is such a last client.
        exec_in(dir, {"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-noreset", "-screen", "0",
                      "1024x768x24", "-nolisten", "tcp"},
                {});
    }
    ::close(pipe_fds[1]);
    // The server writes its display number once it listens; a closed pipe without one means it
    // did not start.
    std::string number;
    char c = 0;
    while (::read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipe_fds[0]);
    if (number.empty()) return;
    const std::string display = ":" + number;
    // A server that already answers may not yet take keyboard-extension clients on a busy machine.
    if (eventually([&] { return KeyboardLocks::open(display.c_str()) != nullptr; })) display_ = display;
}

RunResult XServer::run(const std::string& command) const {
    return run_shell("DISPLAY=" + display_ + " " + command, dir_);
}

std::optional<std::string> missing_window_tools(const std::filesystem::path& dir) {
    if (run_shell("command -v Xvfb && command -v xdotool && command -v import && command -v xdpyinfo", dir)
            .status != 0) {
        return "Xvfb, xdotool, xdpyinfo or ImageMagick's import is not installed";
    }
    return std::nullopt;
}

namespace {

constexpr const char* wayland_socket = "kavorimentas-test";

// Whether a client can connect to the Unix socket at `path`.
bool takes_clients(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.string().size() >= sizeof address.sun_path) return false;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

// The pixman renderer draws on the processor, without the GL stack, which is lighter under
// load; the idle time of 0 keeps weston from blanking its screen in a long test.
Compositor::Compositor(const XServer& server, const std::filesystem::path& dir) : runtime_(dir / "runtime") {
    const std::filesystem::path log_dir = dir / "weston";
    std::filesystem::create_directories(log_dir);
    std::filesystem::create_directories(runtime_);
    ::chmod(runtime_.c_str(), 0700);  // as the runtime folder of a session is
    weston_ = std::make_unique<Background>(
        std::vector<std::string>{"weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
                                 "--socket=" + std::string(wayland_socket), "--width=1024", "--height=768"},
        std::vector<std::string>{"DISPLAY=" + server.display(), "XDG_RUNTIME_DIR=" + runtime_.string()}, log_dir);
    const bool listening =
        eventually([&] { return weston_->wait_for_end(0ms) || takes_clients(runtime_ / wayland_socket); }, 30s);
    if (!listening || !weston_->running()) return;
    // Its output window, the only one of the server's top windows that weston maps.
    const RunResult search = server.run("timeout 30 xdotool search --sync --onlyvisible --class 'Weston'");
    if (search.status != 0) return;
    const std::string window = search.out.substr(0, search.out.find('\n'));
    if (server.run("xdotool windowfocus --sync " + window).status == 0) window_ = window;
}

std::vector<std::string> Compositor::environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_.string(), std::string("WAYLAND_DISPLAY=") + wayland_socket};
}

std::optional<std::string> missing_wayland_tools(const std::filesystem::path& dir) {
    if (const auto missing = missing_window_tools(dir)) return missing;
    if (run_shell("command -v weston", dir).status != 0) return "weston is not installed";
    // Without one, SDL's window under Wayland has no title bar, and libdecor says so on stderr.
    if (run_shell("ls /usr/lib/*/libdecor/plugins-1/*.so", dir).status != 0) {
        return "libdecor has no plugin to draw the window's title bar (libdecor-0-plugin-1-cairo)";
    }
    return std::nullopt;
}

namespace {

// Mesa's GL driver (swrast_dri.so under Xvfb) holds blocks that stay reachable until libGL
// unloads the driver as the window closes; the leak checker then finds them in a module that is
// gone, which no suppression can name. Loaded from the start, the driver stays to the end and its
// blocks stay reachable, so the leak check can run; what the system's libraries really leave
// behind (libdbus) is named in tests/lsan.supp. `also_loaded` are more such modules, loaded
// from the start if they are there.
std::vector<std::string> leak_check_environment(const std::vector<std::filesystem::path>& also_loaded = {}) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (asan == nullptr) return {};
    const std::string options = std::string("ASAN_OPTIONS=") + asan;
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (std::filesystem::exists(driver)) {
            // The report of the suppressed leaks would be the game's only line on stderr.
            const char* lsan = std::getenv("LSAN_OPTIONS");
            std::string preload = std::string("LD_PRELOAD=") + driver;
            for (const std::filesystem::path& module : also_loaded) {
                if (std::filesystem::exists(module)) preload += ":" + module.string();
            }
            return {options + ":verify_asan_link_order=0", preload,
                    std::string("LSAN_OPTIONS=") + (lsan != nullptr ? lsan : "") + ":print_suppressions=0"};
        }
    }
    return {options + ":detect_leaks=0"};
}

}  // namespace

std::vector<std::string> window_environment(const XServer& server, const std::filesystem::path& sound_file) {
    std::vector<std::string> environment = {"DISPLAY=" + server.display(), "SDL_AUDIODRIVER=disk",
                                            "SDL_DISKAUDIOFILE=" + sound_file.string()};
    for (const std::string& setting : leak_check_environment()) environment.push_back(setting);
    return environment;
}

// Under Wayland, SDL loads EGL and Mesa's EGL driver for the window and unloads them as it
// closes, and libdecor loads its plugin, which draws the window's title bar: like Mesa's GL
// driver, each is loaded from the start.
std::vector<std::string> wayland_environment(const XServer& server, const Compositor& compositor,
                                             const std::filesystem::path& sound_file) {
    std::vector<std::string> environment = {"DISPLAY=" + server.display(), "SDL_AUDIODRIVER=disk",
                                            "SDL_DISKAUDIOFILE=" + sound_file.string()};
    for (const std::string& setting : compositor.environment()) environment.push_back(setting);
    std::vector<std::filesystem::path> modules;
    for (const std::filesystem::path folder : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu"}) {
        modules.push_back(folder / "libEGL.so.1");
        modules.push_back(folder / "libEGL_mesa.so.0");
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "libdecor" / "plugins-1", error)) {
            modules.push_back(entry.path());
        }
    }
    for (const std::string& setting : leak_check_environment(modules)) environment.push_back(setting);
    return environment;
}

void unfocus_all(const XServer& server) {
    ::Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) return;
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XCloseDisplay(display);  // flushes
}

void press_at_once(const XServer& server, const std::string& keysym, int times) {
    ::Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) return;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
    for (int i = 0; i < times; ++i) {
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
    }
    XCloseDisplay(display);
}

void type_at_once(const XServer& server, const std::vector<std::string>& keys) {
    ::Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) return;
    auto code = [display](const char* keysym) { return XKeysymToKeycode(display, XStringToKeysym(keysym)); };
    for (const std::string& key : keys) {
        const std::size_t plus = key.find('+');
        const bool alt = plus != std::string::npos && key.substr(0, plus) == "alt";
        const std::string name = plus == std::string::npos ? key : key.substr(plus + 1);
        if (alt) XTestFakeKeyEvent(display, code("Alt_L"), True, 0);
        XTestFakeKeyEvent(display, code(name.c_str()), True, 0);
        XTestFakeKeyEvent(display, code(name.c_str()), False, 0);
        if (alt) XTestFakeKeyEvent(display, code("Alt_L"), False, 0);
    }
    XCloseDisplay(display);  // flushes
}

void destroy_window(const XServer& server, const std::string& window) {
    ::Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) return;
    XDestroyWindow(display, static_cast<::Window>(std::stoul(window)));
    XCloseDisplay(display);
}

}  // namespace kav::testing
