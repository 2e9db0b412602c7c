// This game's window against a bare SDL2 program (bench/bare_sdl.cpp), each measured from
// outside its process, the way a player meets it: through the X server and the sound stream.
// Start it under a virtual X server with bench/versus_bare.sh. Prints figures; judges nothing.
//   versus_bare GAME BARE [samples]
//
// - start: from the fork to the first frame on screen (a pixel of it read back from the X server);
// - waiting for a key (the game's title menu), audio device open: processor time and wakeups
//   (voluntary and involuntary context switches) of all threads, from /proc/PID/task/*;
// - the game's information page (its frame blinks every 5 ticks), the same way;
// - key to sound: Alt+S typed through XTest to the first sample of the signal in the stream
//   of SDL's disk audio driver. That driver writes through a stdio buffer of four device
//   buffers, written out when the fifth comes, so each flush is stamped with inotify and the
//   buffer holding the first sample is dated back from it at the driver's measured pace
//   (SDL_DISKAUDIODELAY per buffer). With VERSUS_BARE_MONITOR set, both programs play through
//   the sound server the environment names instead, and the key is timed to the first sample
//   of the signal in that file, a recording of the server's null sink monitor: each write of
//   the recorder is stamped with inotify, and the sample dated back from the end of its write
//   at the stream's own pace, 48000 frames a second;
// - key to frame: a key typed through XTest to the frame showing its result, read back pixel by
//   pixel with XGetImage (the game: a digit to the presented stone, in a match; the bare program:
//   any key to its refilled rectangle).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
double now_s() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

int ignore_x_errors(::Display*, XErrorEvent*) { return 0; }

struct Figures {
    double start_ms = NAN;
    double idle_cpu = NAN, idle_wakeups = NAN;
    double info_cpu = NAN, info_wakeups = NAN;
    std::vector<double> sound_ms;       // the device resting (the game) at the key
    std::vector<double> warm_sound_ms;  // the device still open from the signal before
    std::vector<double> frame_ms;
};

// Processor time (seconds) and context switches of all threads of a process.
struct Usage {
    double cpu = 0;
    long switches = 0;
};

Usage usage_of(pid_t pid) {
    Usage u;
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::vector<std::string> fields;
        std::string field;
        for (std::size_t i = close + 2; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == ' ') {
                fields.push_back(field);
                field.clear();
            } else {
                field += line[i];
            }
        }
        if (fields.size() > 12) u.cpu += (std::stod(fields[11]) + std::stod(fields[12])) / hz;  // utime, stime
        std::ifstream status(task.path() / "status");
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                u.switches += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return u;
}

void measure_usage(pid_t pid, double seconds, double& cpu_percent, double& wakeups) {
    const Usage before = usage_of(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const Usage after = usage_of(pid);
    const double elapsed = seconds_since(start);
    cpu_percent = 100.0 * (after.cpu - before.cpu) / elapsed;
    wakeups = static_cast<double>(after.switches - before.switches) / elapsed;
}

class X {
public:
    X() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) {
            std::fprintf(stderr, "versus_bare: no X display\n");
            std::exit(1);
        }
        XSetErrorHandler(ignore_x_errors);
    }
    ~X() { XCloseDisplay(display_); }

    // The top-level window of that name, once it is mapped.
    std::optional<Window> find(const std::string& name) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::optional<Window> found;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return found;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* title = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display_, children[i], &title) != 0 && title != nullptr) {
                if (name == title && XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                XFree(title);
            }
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    std::optional<unsigned long> pixel(Window window, int x, int y) {
        XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return std::nullopt;
        const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return p;
    }

    void focus(Window window) {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

    // Presses and releases a key, with Alt held if asked; gives the moment the press went out.
    double type(KeySym key, bool alt = false) {
        const KeyCode alt_code = XKeysymToKeycode(display_, XK_Alt_L);
        const KeyCode code = XKeysymToKeycode(display_, key);
        if (alt) {
            XTestFakeKeyEvent(display_, alt_code, True, 0);
            XSync(display_, False);
        }
        const double pressed = now_s();
        XTestFakeKeyEvent(display_, code, True, 0);
        XFlush(display_);
        XTestFakeKeyEvent(display_, code, False, 0);
        if (alt) XTestFakeKeyEvent(display_, alt_code, False, 0);
        XFlush(display_);
        return pressed;
    }

    // Reads the pixel until `shown` holds; the time it did, or nullopt after `limit` seconds.
    template <typename Shown>
    std::optional<double> wait_for(Window window, int x, int y, Shown shown, double limit) {
        const double until = now_s() + limit;
        while (now_s() < until) {
            const std::optional<unsigned long> p = pixel(window, x, y);
            if (p && shown(*p)) return now_s();
            std::this_thread::sleep_for(50us);
        }
        return std::nullopt;
    }

private:
    ::Display* display_;
};

struct Program {
    pid_t pid = -1;
    Clock::time_point started;
    std::filesystem::path sound;
};

Program launch(const std::string& binary, const std::filesystem::path& dir) {
    Program program;
    const char* monitor = std::getenv("VERSUS_BARE_MONITOR");
    program.sound = monitor != nullptr ? std::filesystem::path(monitor) : dir / "sound.raw";
    program.started = Clock::now();
    program.pid = fork();
    if (program.pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (std::getenv("VERSUS_BARE_MONITOR") == nullptr) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", program.sound.c_str(), 1);
        }
        if (std::freopen("stdout.txt", "w", stdout) == nullptr || std::freopen("stderr.txt", "w", stderr) == nullptr) {
            _exit(127);
        }
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return program;
}

void stop(Program& program) {
    kill(program.pid, SIGTERM);
    for (int i = 0; i < 60; ++i) {
        if (waitpid(program.pid, nullptr, WNOHANG) == program.pid) return;
        std::this_thread::sleep_for(50ms);
    }
    kill(program.pid, SIGKILL);
    waitpid(program.pid, nullptr, 0);
}

// The moments the disk driver's file grew, and to what size.
struct Flush {
    double at;
    long size;
};

// Types Alt+S and follows the sound file until the signal's first sample is there; gives the
// time from the key to the moment its buffer was written, in milliseconds.
std::optional<double> key_to_sound(X& x, Window window, const std::filesystem::path& sound) {
    const int watch_fd = inotify_init1(IN_NONBLOCK);
    if (watch_fd < 0) return std::nullopt;
    inotify_add_watch(watch_fd, sound.parent_path().c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE);
    struct stat st {};
    long from = stat(sound.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
    std::vector<Flush> flushes;
    const double pressed = x.type(XK_s, true);
    char events[4096];
    while (now_s() < pressed + 0.6) {
        pollfd p{watch_fd, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            const double at = now_s();
            while (read(watch_fd, events, sizeof events) > 0) {}
            if (stat(sound.c_str(), &st) == 0) flushes.push_back({at, static_cast<long>(st.st_size)});
        }
    }
    close(watch_fd);
    (void)window;
    // A device that opens again starts its file anew.
    for (const Flush& f : flushes) {
        if (f.size < from) from = 0;
    }
    std::ifstream in(sound, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long first = -1;
    for (long i = from & ~1L; i + 1 < static_cast<long>(bytes.size()); i += 2) {
        std::int16_t s = 0;
        std::memcpy(&s, &bytes[static_cast<std::size_t>(i)], 2);
        if (s != 0) {
            first = i;
            break;
        }
    }
    if (first < 0) return std::nullopt;
    if (std::getenv("VERSUS_BARE_MONITOR") != nullptr) {
        for (const Flush& f : flushes) {
            if (f.size > first) return (f.at - static_cast<double>(f.size - first) / (2.0 * 48000) - pressed) * 1000.0;
        }
        return std::nullopt;
    }
    // The pace of the driver from the whole-buffer flushes after the key.
    constexpr long buffer_bytes = 480;  // the disk driver's 240 frames of 16 bits
    std::vector<Flush> full;
    for (const Flush& f : flushes) {
        if (f.size % 4096 == 0 && f.size > 0) full.push_back(f);
    }
    if (full.size() < 2) return std::nullopt;
    const double pace = (full.back().at - full.front().at) * buffer_bytes / static_cast<double>(full.back().size - full.front().size);
    // stdio writes a full buffer out only when the next write comes: each flush is the moment
    // the buffer after its last one was rendered.
    for (const Flush& f : full) {
        if (f.size > first) {
            const long flushing_buffer = f.size / buffer_bytes;
            const long buffer = first / buffer_bytes;
            return (f.at - static_cast<double>(flushing_buffer - buffer) * pace - pressed) * 1000.0;
        }
    }
    return std::nullopt;
}

bool green(unsigned long p) { return ((p >> 8) & 0xFF) > 0x80 && (p >> 16) < 0x40 && (p & 0xFF) < 0x40; }
bool red(unsigned long p) { return (p >> 16) > 0x80 && ((p >> 8) & 0xFF) < 0x40; }

void game_key_to_frame(X& x, Window window, std::size_t samples, std::vector<double>& out) {
    // From the title menu (the Information button chosen last): the start, beginner, nine games.
    x.type(XK_Right);
    std::this_thread::sleep_for(500ms);
    x.type(XK_Return);
    std::this_thread::sleep_for(5s);
    x.type(XK_a);
    std::this_thread::sleep_for(5s);
    x.type(XK_9);
    std::this_thread::sleep_for(6s);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause_ms(700, 1500);
    const auto start = Clock::now();
    while (out.size() < samples && seconds_since(start) < 240) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
        std::vector<int> free_cells;
        for (int k = 1; k <= 9; ++k) {
            const int px = 100 * ((k - 1) % 3 + 1) + 12, py = 100 * ((k - 1) / 3 + 1) + 5;
            const std::optional<unsigned long> p = x.pixel(window, px, py);
            if (p && !green(*p) && !red(*p)) free_cells.push_back(k);
        }
        if (free_cells.empty()) continue;
        const int k = free_cells[std::uniform_int_distribution<std::size_t>(0, free_cells.size() - 1)(random)];
        const int px = 100 * ((k - 1) % 3 + 1) + 12, py = 100 * ((k - 1) / 3 + 1) + 5;
        const double pressed = x.type(static_cast<KeySym>(XK_1 + k - 1));
        if (const std::optional<double> shown = x.wait_for(window, px, py, green, 1.5)) {
            out.push_back((*shown - pressed) * 1000.0);
        }
    }
}

void bare_key_to_frame(X& x, Window window, std::size_t samples, std::vector<double>& out) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause_ms(300, 700);
    for (std::size_t i = 0; i < samples; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
        const std::optional<unsigned long> before = x.pixel(window, 320, 240);
        if (!before) continue;
        const double pressed = x.type(XK_5);
        if (const auto shown = x.wait_for(window, 320, 240, [&](unsigned long p) { return p != *before; }, 1.5)) {
            out.push_back((*shown - pressed) * 1000.0);
        }
    }
}

Figures run(const std::string& binary, bool game, std::size_t samples) {
    Figures figures;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("versus_bare." + std::to_string(getpid()) + (game ? ".game" : ".bare"));
    std::filesystem::create_directories(dir);
    X x;
    Program program = launch(binary, dir);
    const std::string title = game ? "Kavorimentas" : "bare_sdl";
    // The first frame: the game's title screen (its grey panel), the bare program's rectangle.
    const int probe_y = game ? 200 * 480 / 350 : 240;
    std::optional<Window> window;
    while (!window && seconds_since(program.started) < 20) {
        window = x.find(title);
        if (!window) std::this_thread::sleep_for(200us);
    }
    if (!window) {
        std::fprintf(stderr, "versus_bare: no window from %s\n", binary.c_str());
        stop(program);
        return figures;
    }
    if (x.wait_for(*window, 320, probe_y, [](unsigned long p) { return p == 0xAAAAAA; }, 20)) {
        figures.start_ms = seconds_since(program.started) * 1000.0;
    }
    x.focus(*window);

    std::this_thread::sleep_for(7s);  // the game's sound device has rested by now
    measure_usage(program.pid, 20, figures.idle_cpu, figures.idle_wakeups);

    for (int i = 0; i < 12; ++i) {
        const bool warm = !game || i % 2 == 1;
        if (const auto ms = key_to_sound(x, *window, program.sound)) {
            (warm ? figures.warm_sound_ms : figures.sound_ms).push_back(*ms);
        }
        // The game's device rests again after five seconds of silence.
        std::this_thread::sleep_for(game && warm ? 5600ms : 400ms);
    }

    if (game) {
        x.type(XK_Right);
        std::this_thread::sleep_for(500ms);
        x.type(XK_Return);
        std::this_thread::sleep_for(2s);
        measure_usage(program.pid, 20, figures.info_cpu, figures.info_wakeups);
        x.type(XK_x);
        std::this_thread::sleep_for(1s);
        game_key_to_frame(x, *window, samples, figures.frame_ms);
    } else {
        bare_key_to_frame(x, *window, samples, figures.frame_ms);
    }
    stop(program);
    std::filesystem::remove_all(dir);
    return figures;
}

double rank(std::vector<double> v, double fraction) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const auto r = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(r, 1, v.size()) - 1];
}

void row(const char* figure, const char* unit, double game, double bare) {
    std::printf("| %-46s | %9.2f %-5s | %9.2f %-5s | %5.2fx |\n", figure, game, unit, bare, unit, game / bare);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: versus_bare GAME BARE [samples]\n");
        return 2;
    }
    const std::size_t samples = argc > 3 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[3]))) : 30;
    const Figures bare = run(argv[2], false, samples);
    const Figures game = run(argv[1], true, samples);
    std::printf("| %-46s | %15s | %15s | %6s |\n", "figure", "this game", "bare SDL2", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(17, '-').c_str(),
                std::string(17, '-').c_str(), std::string(8, '-').c_str());
    row("waiting for a key, audio open: processor", "%", game.idle_cpu, bare.idle_cpu);
    row("waiting for a key, audio open: wakeups", "/s", game.idle_wakeups, bare.idle_wakeups);
    std::printf("| %-46s | %9.2f %-5s | %15s | %6s |\n", "information page: processor", game.info_cpu, "%", "-", "-");
    std::printf("| %-46s | %9.2f %-5s | %15s | %6s |\n", "information page: wakeups", game.info_wakeups, "/s", "-", "-");
    row("key to frame, median", "ms", rank(game.frame_ms, 0.5), rank(bare.frame_ms, 0.5));
    row("key to frame, p95", "ms", rank(game.frame_ms, 0.95), rank(bare.frame_ms, 0.95));
    row("key (Alt+S) to sound, median, device resting", "ms", rank(game.sound_ms, 0.5), rank(bare.warm_sound_ms, 0.5));
    row("key (Alt+S) to sound, median, device awake", "ms", rank(game.warm_sound_ms, 0.5), rank(bare.warm_sound_ms, 0.5));
    row("start to first full frame", "ms", game.start_ms, bare.start_ms);
    std::printf("samples: key to frame %zu / %zu, key to sound %zu + %zu / %zu\n", game.frame_ms.size(),
                bare.frame_ms.size(), game.sound_ms.size(), game.warm_sound_ms.size(), bare.warm_sound_ms.size());
    return 0;
}
