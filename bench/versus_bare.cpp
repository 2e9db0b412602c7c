// This game's window against a bare SDL2 program (bench/bare_sdl.cpp), both running at once and
// taken in turns, each measured from outside its process in the same way, the way a player
// meets it: through the X server, the sound stream and the kernel's accounts. Start it under a
// virtual X server with bench/versus_bare.sh (or bench/present_cost.sh for the presents). Both
// programs run with bench/interpose/sdl_stamps.cpp (built as sdl_stamps.so) loaded (LD_PRELOAD),
// which stamps, on the clock this program reads too, each audio buffer that brings sound after
// silence at the moment it is handed to the driver, and each present. Prints figures; judges
// nothing.
//   versus_bare GAME BARE [samples]   (of key to frame, and of key to sound in each state)
//   versus_bare --presents DRIVER BARE [keys a batch]
//
// - start: from the fork to the first frame on screen (a pixel of it read back from the X server);
// - waiting for a key (the game's title menu), audio device open: processor time and wakeups
//   (voluntary and involuntary context switches) of all threads, from /proc/PID/task/*;
// - the game's information page (its frame blinks every 5 ticks), the same way;
// - key to sound: Alt+S typed through XTest to the buffer holding the first sample of the
//   signal (or tone), handed to the driver, plus that sample's place in the buffer. With
//   VERSUS_BARE_MONITOR set, both play through the sound server the environment names and the
//   key is also timed to the first sample of the signal in that file, a recording of the
//   server's null sink monitor: each write of the recorder is stamped with inotify, and the
//   sample dated back from the end of its write at the stream's pace, 48000 frames a second;
// - key to frame: a key typed through XTest to the frame showing its result, read back pixel by
//   pixel with XGetImage (the game: a digit to the presented stone, in a match; the bare program:
//   any key to its refilled rectangle);
// - --presents: at 640x480, 1920x1080 and 3840x2160, the processor time of each program's main
//   thread (/proc/PID/task/PID/schedstat) over a batch of keys, each making one present (the
//   driver: bench/present_driver.cpp, the game's own step for the key included), divided by the
//   presents counted in the stamps.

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

// Key to sound, one sample: at the driver (from the stamps) and at the server's monitor.
struct Sound {
    double driver_ms = NAN;
    double monitor_ms = NAN;
    bool reopened = false;  // the device opened after the key
};

struct Figures {
    double start_ms = NAN;
    double idle_cpu = NAN, idle_wakeups = NAN;
    double info_cpu = NAN, info_wakeups = NAN;
    std::vector<Sound> rest_sound;  // the device resting (the game) at the key
    std::vector<Sound> warm_sound;  // the device still open from the signal before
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

    // Without a window manager the window goes where it is put, on top.
    void place(Window window, int x, int y, int width, int height) {
        XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XRaiseWindow(display_, window);
        XSync(display_, False);
    }

    // Places the window and waits until the X server has it at that size: a program that has
    // only just opened its window can still give it its own size after a first placing.
    bool place_surely(Window window, int x, int y, int width, int height) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (attempt % 10 == 0) place(window, x, y, width, height);
            std::this_thread::sleep_for(100ms);
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.width == width &&
                attributes.height == height) {
                return true;
            }
        }
        return false;
    }

    void raise(Window window) {
        XRaiseWindow(display_, window);
        XSync(display_, False);
    }

    // Presses and releases a key, with Alt held if asked; gives the moment the press went out.
    double type(KeySym key, bool alt = false) {
        const KeyCode alt_code = XKeysymToKeycode(display_, XK_Alt_L);
        const KeyCode code = XKeysymToKeycode(display_, key);
        if (alt) {
            XTestFakeKeyEvent(display_, alt_code, True, 0);
            XSync(display_, False);
            // A hand has Alt down some time before the key; VERSUS_BARE_ALT_LEAD_MS says how long.
            if (const char* lead = std::getenv("VERSUS_BARE_ALT_LEAD_MS")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(lead)));
            }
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

// The moments the monitor's file grew, and to what size.
struct Flush {
    double at;
    long size;
};

// The stamps a program's interposed library wrote (see the top of this file).
struct Stamps {
    std::vector<double> opens;  // seconds on the steady clock
    struct SoundStamp {
        double at;
        int first, frames, rate;
    };
    std::vector<SoundStamp> sounds;
    std::vector<double> presents;
};

Stamps read_stamps(const std::filesystem::path& file) {
    Stamps stamps;
    std::ifstream in(file);
    std::string kind;
    while (in >> kind) {
        long long ns = 0;
        in >> ns;
        const double at = static_cast<double>(ns) * 1e-9;
        if (kind == "open") {
            stamps.opens.push_back(at);
        } else if (kind == "present") {
            stamps.presents.push_back(at);
        } else if (kind == "sound") {
            Stamps::SoundStamp sound{at, 0, 0, 48000};
            in >> sound.first >> sound.frames >> sound.rate;
            stamps.sounds.push_back(sound);
        }
    }
    return stamps;
}

std::size_t count_after(const std::vector<double>& times, double from, double to) {
    return static_cast<std::size_t>(std::count_if(times.begin(), times.end(), [&](double t) { return t > from && t <= to; }));
}

// The disk driver's file, in each program's own folder.
constexpr const char* disk_sound_file = "sound.raw";

struct Program {
    std::string name;
    pid_t pid = -1;
    Clock::time_point started;
    std::filesystem::path dir;
    std::filesystem::path stamps;
    Window window = 0;
};

// The interposed library: beside this program, or where VERSUS_BARE_STAMPS names it.
std::string stamps_library() {
    if (const char* named = std::getenv("VERSUS_BARE_STAMPS")) return named;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return (exe.parent_path() / "sdl_stamps.so").string();
}

Program launch(const std::string& binary, const std::string& name, const std::vector<std::string>& args = {}) {
    Program program;
    program.name = name;
    program.dir = std::filesystem::temp_directory_path() / ("versus_bare." + std::to_string(getpid()) + "." + name);
    std::filesystem::create_directories(program.dir);
    program.stamps = program.dir / "stamps.txt";
    const std::string library = stamps_library();
    std::fflush(stdout);  // the child would write out what is still buffered
    program.started = Clock::now();
    program.pid = fork();
    if (program.pid == 0) {
        if (chdir(program.dir.c_str()) != 0) _exit(127);
        if (std::getenv("VERSUS_BARE_MONITOR") == nullptr) {
            // The disk driver's sound is timed by the stamps; the file itself is only checked to
            // have been written. It is a scratch file (newer SDL refuses /dev/null, which is no
            // regular file), about 100 KB a second while the device is open, gone with the folder.
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", (program.dir / disk_sound_file).c_str(), 1);
        }
        setenv("LD_PRELOAD", library.c_str(), 1);
        setenv("SDL_STAMPS", program.stamps.c_str(), 1);
        if (std::freopen("stdout.txt", "w", stdout) == nullptr || std::freopen("stderr.txt", "w", stderr) == nullptr) {
            _exit(127);
        }
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return program;
}

// Under the disk driver, a program whose device never opened played nothing: its sound figures
// would be missing, and this says why.
void check_disk_sound(const Program& program) {
    if (std::getenv("VERSUS_BARE_MONITOR") != nullptr) return;
    std::error_code error;
    const auto size = std::filesystem::file_size(program.dir / disk_sound_file, error);
    if (error || size == 0) {
        // The program's own word on it, before its folder goes.
        std::ifstream said(program.dir / "stderr.txt");
        std::string line, last;
        while (std::getline(said, line)) {
            if (line.find("device") != std::string::npos) last = line;
        }
        std::fprintf(stderr, "versus_bare: %s: the disk driver wrote no sound to %s%s%s\n", program.name.c_str(),
                     (program.dir / disk_sound_file).c_str(), last.empty() ? "" : ": ", last.c_str());
    }
}

void stop(Program& program) {
    kill(program.pid, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 60 && !ended; ++i) {
        ended = waitpid(program.pid, nullptr, WNOHANG) == program.pid;
        if (!ended) std::this_thread::sleep_for(50ms);
    }
    if (!ended) {
        kill(program.pid, SIGKILL);
        waitpid(program.pid, nullptr, 0);
    }
    std::filesystem::remove_all(program.dir);
}

// Waits for the program's window and, with a row to look at, its first frame (a grey pixel there);
// gives the time from the fork to that frame in milliseconds.
double await_window(X& x, Program& program, const std::string& title, std::optional<int> probe_y) {
    std::optional<Window> window;
    while (!window && seconds_since(program.started) < 20) {
        window = x.find(title);
        if (!window) std::this_thread::sleep_for(200us);
    }
    if (!window) {
        std::fprintf(stderr, "versus_bare: no window titled %s\n", title.c_str());
        std::exit(1);
    }
    program.window = *window;
    if (!probe_y) return NAN;
    if (x.wait_for(*window, 320, *probe_y, [](unsigned long p) { return p == 0xAAAAAA; }, 20)) {
        return seconds_since(program.started) * 1000.0;
    }
    return NAN;
}

// Types Alt+S to the program and gives its key to sound: from the stamps, the buffer holding the
// first sound after the key as it was handed to the driver, plus that sample's place in it;
// with a monitor, also the first sound the monitor recorded after the key.
Sound key_to_sound(X& x, const Program& program) {
    Sound sound;
    const char* monitor_name = std::getenv("VERSUS_BARE_MONITOR");
    const std::filesystem::path monitor = monitor_name != nullptr ? monitor_name : "";
    int watch_fd = -1;
    long from = 0;
    if (!monitor.empty()) {
        watch_fd = inotify_init1(IN_NONBLOCK);
        if (watch_fd >= 0) inotify_add_watch(watch_fd, monitor.c_str(), IN_MODIFY);
        struct stat st {};
        from = stat(monitor.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
    }
    x.focus(program.window);
    std::vector<Flush> flushes;
    const double typing = now_s();  // the Alt before the S may wake the device already
    const double pressed = x.type(XK_s, true);
    char events[4096];
    while (now_s() < pressed + 0.6) {
        if (watch_fd < 0) {
            std::this_thread::sleep_for(20ms);
            continue;
        }
        pollfd p{watch_fd, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            const double at = now_s();
            while (read(watch_fd, events, sizeof events) > 0) {}
            struct stat st {};
            if (stat(monitor.c_str(), &st) == 0) flushes.push_back({at, static_cast<long>(st.st_size)});
        }
    }
    const Stamps stamps = read_stamps(program.stamps);
    sound.reopened = count_after(stamps.opens, typing, pressed + 0.6) > 0;
    for (const Stamps::SoundStamp& s : stamps.sounds) {
        if (s.at > pressed) {
            sound.driver_ms = (s.at + static_cast<double>(s.first) / s.rate - pressed) * 1000.0;
            break;
        }
    }
    if (watch_fd < 0) return sound;
    close(watch_fd);
    std::ifstream in(monitor, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long first = -1;
    for (long i = from & ~1L; i + 1 < static_cast<long>(bytes.size()); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, &bytes[static_cast<std::size_t>(i)], 2);
        if (sample != 0) {
            first = i;
            break;
        }
    }
    for (const Flush& f : flushes) {
        if (first >= 0 && f.size > first) {
            sound.monitor_ms = (f.at - static_cast<double>(f.size - first) / (2.0 * 48000) - pressed) * 1000.0;
            break;
        }
    }
    return sound;
}

bool green(unsigned long p) { return ((p >> 8) & 0xFF) > 0x80 && (p >> 16) < 0x40 && (p & 0xFF) < 0x40; }
bool red(unsigned long p) { return (p >> 16) > 0x80 && ((p >> 8) & 0xFF) < 0x40; }

// One bare sample of key to frame: any key to its refilled rectangle.
void bare_frame_sample(X& x, const Program& bare, std::vector<double>& out) {
    x.focus(bare.window);
    const std::optional<unsigned long> before = x.pixel(bare.window, 320, 240);
    if (!before) return;
    const double pressed = x.type(XK_5);
    if (const auto shown = x.wait_for(bare.window, 320, 240, [&](unsigned long p) { return p != *before; }, 1.5)) {
        out.push_back((*shown - pressed) * 1000.0);
    }
}

// The game's samples: from the title menu (the Information button chosen last) the start,
// beginner, nine games, then moves into free cells; a bare sample after each.
void key_to_frame(X& x, const Program& game, const Program& bare, std::size_t samples, Figures& g, Figures& b) {
    x.focus(game.window);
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
    while (g.frame_ms.size() < samples && seconds_since(start) < 300) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
        std::vector<int> free_cells;
        for (int k = 1; k <= 9; ++k) {
            const int px = 100 * ((k - 1) % 3 + 1) + 12, py = 100 * ((k - 1) / 3 + 1) + 5;
            const std::optional<unsigned long> p = x.pixel(game.window, px, py);
            if (p && !green(*p) && !red(*p)) free_cells.push_back(k);
        }
        if (free_cells.empty()) continue;
        const int k = free_cells[std::uniform_int_distribution<std::size_t>(0, free_cells.size() - 1)(random)];
        const int px = 100 * ((k - 1) % 3 + 1) + 12, py = 100 * ((k - 1) / 3 + 1) + 5;
        x.focus(game.window);
        const double pressed = x.type(static_cast<KeySym>(XK_1 + k - 1));
        if (const std::optional<double> shown = x.wait_for(game.window, px, py, green, 1.5)) {
            g.frame_ms.push_back((*shown - pressed) * 1000.0);
        }
        std::this_thread::sleep_for(300ms);
        bare_frame_sample(x, bare, b.frame_ms);
    }
}

// Both programs side by side, the game's window first; each figure is taken from both in turns.
void versus(const std::string& game_binary, const std::string& bare_binary, std::size_t samples, Figures& game,
            Figures& bare) {
    X x;
    Program b = launch(bare_binary, "bare");
    bare.start_ms = await_window(x, b, "bare_sdl", 240);
    Program g = launch(game_binary, "game");
    // The first frame: the game's title screen (its grey panel).
    game.start_ms = await_window(x, g, "Kavorimentas", 200 * 480 / 350);
    x.place(g.window, 0, 0, 640, 480);
    x.place(b.window, 680, 0, 640, 480);

    std::this_thread::sleep_for(7s);  // the game's sound device has rested by now
    {
        const Usage game_before = usage_of(g.pid), bare_before = usage_of(b.pid);
        const auto from = Clock::now();
        std::this_thread::sleep_for(20s);
        const Usage game_after = usage_of(g.pid), bare_after = usage_of(b.pid);
        const double elapsed = seconds_since(from);
        game.idle_cpu = 100.0 * (game_after.cpu - game_before.cpu) / elapsed;
        bare.idle_cpu = 100.0 * (bare_after.cpu - bare_before.cpu) / elapsed;
        game.idle_wakeups = static_cast<double>(game_after.switches - game_before.switches) / elapsed;
        bare.idle_wakeups = static_cast<double>(bare_after.switches - bare_before.switches) / elapsed;
    }

    // In turns: the game after a rest, the bare program, the game awake, the bare program, ...
    // as many of each as key to frame has samples, at least six.
    for (std::size_t i = 0; i < 2 * std::max<std::size_t>(samples, 6); ++i) {
        const bool warm = i % 2 == 1;
        const Sound s = key_to_sound(x, g);
        if (warm || s.reopened) (warm ? game.warm_sound : game.rest_sound).push_back(s);
        std::this_thread::sleep_for(400ms);
        bare.warm_sound.push_back(key_to_sound(x, b));
        // The game's device rests again after five seconds of silence.
        std::this_thread::sleep_for(warm ? 5600ms : 400ms);
    }

    x.focus(g.window);
    x.type(XK_Right);
    std::this_thread::sleep_for(500ms);
    x.type(XK_Return);
    // The keys woke the sound device; it rests before the page is measured, or the threads it
    // ends would take their counts with them.
    std::this_thread::sleep_for(7s);
    measure_usage(g.pid, 20, game.info_cpu, game.info_wakeups);
    x.type(XK_x);
    std::this_thread::sleep_for(1s);
    key_to_frame(x, g, b, samples, game, bare);
    check_disk_sound(g);
    check_disk_sound(b);
    stop(g);
    stop(b);
}

double rank(std::vector<double> v, double fraction) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const auto r = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(r, 1, v.size()) - 1];
}

std::string spread(const std::vector<double>& v, const char* format = "%.2f") {
    if (v.empty()) return "-";
    char min[32], median[32], max[32];
    std::snprintf(min, sizeof min, format, rank(v, 0));
    std::snprintf(median, sizeof median, format, rank(v, 0.5));
    std::snprintf(max, sizeof max, format, rank(v, 1));
    return std::string(min) + " / " + median + " / " + max;
}

void row(const char* figure, const std::string& game, const std::string& bare, double ratio) {
    char shown[16] = "-";
    if (!std::isnan(ratio)) std::snprintf(shown, sizeof shown, "%.2fx", ratio);
    std::printf("| %-46s | %-24s | %-24s | %6s |\n", figure, game.c_str(), bare.c_str(), shown);
}

std::string one(double value, const char* unit) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4g %s", value, unit);
    return text;
}

std::vector<double> pick(const std::vector<Sound>& sounds, double Sound::*field) {
    std::vector<double> v;
    for (const Sound& s : sounds) {
        if (!std::isnan(s.*field)) v.push_back(s.*field);
    }
    return v;
}

void print_versus(const Figures& game, const Figures& bare) {
    std::printf("min / median / max where there are several; the ratio is of the medians\n");
    std::printf("| %-46s | %-24s | %-24s | %6s |\n", "figure", "this game", "bare SDL2", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(26, '-').c_str(),
                std::string(26, '-').c_str(), std::string(8, '-').c_str());
    row("waiting for a key, audio open: processor", one(game.idle_cpu, "%"), one(bare.idle_cpu, "%"),
        game.idle_cpu / bare.idle_cpu);
    row("waiting for a key, audio open: wakeups", one(game.idle_wakeups, "/s"), one(bare.idle_wakeups, "/s"),
        game.idle_wakeups / bare.idle_wakeups);
    row("information page: processor", one(game.info_cpu, "%"), "-", NAN);
    row("information page: wakeups", one(game.info_wakeups, "/s"), "-", NAN);
    row("key to frame, ms", spread(game.frame_ms), spread(bare.frame_ms),
        rank(game.frame_ms, 0.5) / rank(bare.frame_ms, 0.5));
    const bool monitor = std::getenv("VERSUS_BARE_MONITOR") != nullptr;
    for (const auto& [name, field] : {std::pair{"driver", &Sound::driver_ms}, std::pair{"monitor", &Sound::monitor_ms}}) {
        if (!monitor && field == &Sound::monitor_ms) continue;
        const std::vector<double> rest = pick(game.rest_sound, field), warm = pick(game.warm_sound, field),
                                  b = pick(bare.warm_sound, field);
        const std::string after = std::string("key (Alt+S) to sound at the ") + name + ", rest, ms";
        const std::string awake = std::string("key (Alt+S) to sound at the ") + name + ", awake, ms";
        row(after.c_str(), spread(rest), spread(b), rank(rest, 0.5) / rank(b, 0.5));
        row(awake.c_str(), spread(warm), spread(b), rank(warm, 0.5) / rank(b, 0.5));
    }
    row("start to first full frame", one(game.start_ms, "ms"), one(bare.start_ms, "ms"), game.start_ms / bare.start_ms);
    std::printf("samples: key to frame %zu / %zu, key to sound %zu after a rest (the device opened again) + %zu awake / %zu\n",
                game.frame_ms.size(), bare.frame_ms.size(), game.rest_sound.size(), game.warm_sound.size(),
                bare.warm_sound.size());
}

// The main thread's processor time (schedstat: nanoseconds on a processor), in seconds.
double main_thread_cpu(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    stat >> ns;
    return ns * 1e-9;
}

// One batch: `keys` keys 80 ms apart (more than the game's clock tick, which the flicker waits
// for after each present), each making one present; the main thread's processor time per
// present, in microseconds.
double present_batch(X& x, const Program& program, int keys) {
    x.raise(program.window);
    x.focus(program.window);
    std::this_thread::sleep_for(400ms);  // the present the uncovering brings is not counted
    const double from = now_s();
    const double cpu_before = main_thread_cpu(program.pid);
    for (int i = 0; i < keys; ++i) {
        x.type(XK_5);
        std::this_thread::sleep_for(80ms);
    }
    std::this_thread::sleep_for(120ms);
    const double cpu = main_thread_cpu(program.pid) - cpu_before;
    const double to = now_s();
    const std::size_t presents = count_after(read_stamps(program.stamps).presents, from, to);
    return presents > 0 ? cpu / static_cast<double>(presents) * 1e6 : NAN;
}

// Batches of each program in turns: the machine's load moves, and a median over many short
// batches holds still where a few long ones do not.
constexpr int present_batches = 9;

void presents(const std::string& driver_binary, const std::string& bare_binary, int keys) {
    X x;
    std::printf("per present, the main thread's processor time measured from outside over batches of %d keys, "
                "min / median / max of %d batches each, taken in turns; the ratio is of the medians\n",
                keys, present_batches);
    std::printf("| %-9s | %-7s | %-26s | %-26s | %6s |\n", "window", "change", "this game", "bare SDL2", "ratio");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(11, '-').c_str(), std::string(9, '-').c_str(),
                std::string(28, '-').c_str(), std::string(28, '-').c_str(), std::string(8, '-').c_str());
    Program b = launch(bare_binary, "bare");
    await_window(x, b, "bare_sdl", 240);
    for (const char* change : {"flicker", "blink"}) {
        Program g = launch(driver_binary, change, {change});
        await_window(x, g, "Kavorimentas", std::nullopt);
        for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{3840, 2160}}) {
            for (const Program* program : {&g, &b}) {
                if (!x.place_surely(program->window, 0, 0, width, height)) {
                    std::fprintf(stderr, "versus_bare: the %s window did not take the size %dx%d\n",
                                 program->name.c_str(), width, height);
                    std::exit(1);
                }
            }
            std::this_thread::sleep_for(500ms);
            std::vector<double> game_us, bare_us;
            for (int batch = 0; batch < present_batches; ++batch) {
                game_us.push_back(present_batch(x, g, keys));
                bare_us.push_back(present_batch(x, b, keys));
            }
            char size[16];
            std::snprintf(size, sizeof size, "%dx%d", width, height);
            std::printf("| %-9s | %-7s | %-26s | %-26s | %5.2fx |\n", size, change, (spread(game_us, "%.0f") + " us").c_str(),
                        (spread(bare_us, "%.0f") + " us").c_str(), rank(game_us, 0.5) / rank(bare_us, 0.5));
            std::fflush(stdout);
        }
        stop(g);
    }
    stop(b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--presents") {
        presents(argv[2], argv[3], argc > 4 ? std::max(1, std::atoi(argv[4])) : 20);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: versus_bare GAME BARE [samples] | versus_bare --presents DRIVER BARE [keys]\n");
        return 2;
    }
    const std::size_t samples = argc > 3 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[3]))) : 30;
    Figures game, bare;
    versus(argv[1], argv[2], samples, game, bare);
    print_versus(game, bare);
    return 0;
}
