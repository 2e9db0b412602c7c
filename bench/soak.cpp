// Soak: many random headless runs of the real program, each checked as a player would judge it.
// Every kind of key (with and without Alt, Ctrl, Shift), clicks anywhere, storms of Alt+S, lock
// key presses, start-up lock states and start times just before midnight. A run passes when it ends with
// status 0, prints exactly the closing notice and nothing on stderr, its trace ends in "exit 0"
// and its last "locks" line gives back the lock states it started with.
//   soak [--runs N] [--keys K] [--seed S] [--jobs J] [--binary PATH] [--keep yes]
// Prints runs, keys, virtual time and faults; exits with status 1 when a run fails, and keeps
// the script, trace and output of each failed run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Options {
    int runs = 100;
    int keys = 2000;  // about this many presses a run
    unsigned seed = 1;
    int jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
    fs::path binary;
    bool keep = false;
};

const std::vector<std::string>& key_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                  "-=[]\\;',./`!@#$%^&*()_+{}|:\"<>?~")) {
            all.emplace_back(1, c);
        }
        for (const char* name : {"ä", "ö", "ü", "ß", "Ä", "Ö", "Ü", "enter", "esc", "space", "backspace", "tab",
                                 "left", "right", "up", "down", "home", "end", "pgup", "pgdn", "ins", "del"}) {
            all.emplace_back(name);
        }
        for (int i = 1; i <= 12; ++i) all.push_back(std::string("f").append(std::to_string(i)));  // not "f" + ...: GCC 12 warns falsely
        for (int i = 0; i <= 9; ++i) all.push_back("kp" + std::to_string(i));
        return all;
    }();
    return names;
}

const std::array<std::string, 3> lock_keys = {"capslock", "numlock", "scrolllock"};
const std::array<std::string, 3> lock_names = {"caps", "num", "scroll"};

struct Script {
    std::string text;
    std::string start_time;
    std::string locks;  // as --locks takes it and the trace prints it
    long keys = 0;
    long alt_s = 0;
    long lock_presses = 0;
};

// The keys that move a game on, so that runs reach the dialog, the board and the result screen.
std::string game_key(std::mt19937& rng) {
    static const std::vector<std::string> keys = {"a", "e", "A", "E", "j", "J", "n", "enter", "left", "right", "space"};
    if (rng() % 3 != 0) return std::to_string(1 + rng() % 9);  // mostly moves
    return keys[rng() % keys.size()];
}

std::string any_key(std::mt19937& rng) {
    std::string prefix;
    const unsigned modifiers = rng() % 16;
    if (modifiers == 1) prefix = "alt+";
    if (modifiers == 2) prefix = "ctrl+";
    if (modifiers == 3) prefix = "shift+";
    if (modifiers == 4) prefix = "ctrl+alt+";
    return prefix + key_names()[rng() % key_names().size()];
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

Script make_script(unsigned seed, int keys_wanted) {
    std::mt19937 rng(seed);
    Script script;
    // Half the runs start in the last two minutes before midnight.
    const int start = rng() % 2 == 0 ? 86400 - 1 - static_cast<int>(rng() % 120) : static_cast<int>(rng() % 86400);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", start / 3600, start / 60 % 60, start % 60);
    script.start_time = time;
    for (int i = 0; i < 3; ++i) {
        if (rng() % 2 == 0) continue;
        if (!script.locks.empty()) script.locks += ',';
        script.locks += lock_names[i];
    }
    std::ostringstream out;
    const int wanted = keys_wanted / 2 + static_cast<int>(rng() % static_cast<unsigned>(keys_wanted + 1));
    auto press = [&](const std::string& key) {
        out << "press " << key << '\n';
        ++script.keys;
    };
    while (script.keys < wanted) {
        switch (rng() % 20) {
            case 0:  // a storm of Alt+S, partly typed ahead, partly spread out
                for (int n = 5 + static_cast<int>(rng() % 40); n > 0; --n) {
                    press("alt+s");
                    ++script.alt_s;
                    if (rng() % 3 == 0) out << "wait " << seconds((rng() % 50) / 1000.0) << '\n';
                }
                break;
            case 1:
            case 2:  // lock keys
                for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
                    press(lock_keys[rng() % 3]);
                    ++script.lock_presses;
                }
                break;
            case 3:
            case 4:
            case 5:
            case 6:  // any key at all
                for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n) press(any_key(rng));
                break;
            case 7:  // a long wait: across midnight for the runs that start before it
                out << "wait " << 20 + rng() % 200 << '\n';
                break;
            case 8:  // clicks and taps anywhere on the screen, on targets and beside them
                for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) {
                    out << "click " << rng() % 640 << ' ' << rng() % 480 << '\n';
                }
                break;
            default:  // playing on
                for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) press(game_key(rng));
                out << "wait " << seconds((rng() % 3000) / 1000.0) << '\n';
                break;
        }
    }
    // A third of the runs end with Alt+E (with the locks off, so that it is taken), the others
    // at the end of their script, as a closed window.
    if (rng() % 3 == 0) out << "wait 1\npress alt+e\nwait 1\n";
    script.text = out.str();
    return script;
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int status = -1;  // -1: killed or hung
    std::string out, err, trace;
};

Outcome run(const Options& options, const fs::path& dir, const Script& script) {
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script.text;
    std::vector<std::string> args = {options.binary.string(), "--headless", "--script", (dir / "script.txt").string(),
                                     "--trace", (dir / "trace.txt").string(), "--start-time", script.start_time,
                                     "--shots", dir.string()};
    if (!script.locks.empty()) {
        args.push_back("--locks");
        args.push_back(script.locks);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    Outcome outcome;
    if (spawned != 0) return outcome;
    // Virtual time makes every run short; one still going after two minutes hangs.
    const auto until = std::chrono::steady_clock::now() + 120s;
    int raw = 0;
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            raw = -1;
            break;
        }
        std::this_thread::sleep_for(2ms);
    }
    outcome.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = read_file(dir / "stdout.txt");
    outcome.err = read_file(dir / "stderr.txt");
    outcome.trace = read_file(dir / "trace.txt");
    return outcome;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The event of a trace line, after its time stamp.
std::string event_of(const std::string& line) {
    const std::size_t space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

// What is wrong with a run, or "" when nothing is.
std::string fault(const Outcome& outcome, const Script& script, const std::string& notice) {
    if (outcome.status != 0) return "status " + std::to_string(outcome.status);
    if (outcome.out != notice) return "stdout is not the closing notice";
    if (!outcome.err.empty()) return "stderr: " + outcome.err.substr(0, outcome.err.find('\n'));
    const std::vector<std::string> lines = lines_of(outcome.trace);
    if (lines.empty() || event_of(lines.back()) != "exit 0") return "the trace does not end in exit 0";
    std::string last_locks = "(none)";
    for (const std::string& line : lines) {
        if (event_of(line).starts_with("locks")) last_locks = event_of(line);
    }
    if (last_locks != "locks " + script.locks) return "locks not given back: " + last_locks;
    return "";
}

double virtual_seconds(const std::string& trace) {
    const std::vector<std::string> lines = lines_of(trace);
    return lines.empty() ? 0 : std::atof(lines.back().c_str());
}

Options parse(int argc, char** argv) {
    Options options;
    options.binary = fs::canonical("/proc/self/exe").parent_path() / "kavorimentas";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--runs") options.runs = std::stoi(value);
        else if (option == "--keys") options.keys = std::stoi(value);
        else if (option == "--seed") options.seed = static_cast<unsigned>(std::stoul(value));
        else if (option == "--jobs") options.jobs = std::max(1, std::stoi(value));
        else if (option == "--binary") options.binary = fs::absolute(value);
        else if (option == "--keep") options.keep = value == "yes";
        else throw std::invalid_argument("unknown option " + option);
    }
    if (argc % 2 == 0) throw std::invalid_argument(std::string("missing value for ") + argv[argc - 1]);
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "soak: " << error.what()
                  << "\nusage: soak [--runs N] [--keys K] [--seed S] [--jobs J] [--binary PATH] [--keep yes]\n";
        return 2;
    }
    char folder[] = "/tmp/kavorimentas_soak_XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::cerr << "soak: cannot make a scratch folder\n";
        return 1;
    }
    const fs::path work = folder;

    // The closing notice, from a run that ends at once.
    const Outcome reference = run(options, work / "reference", Script{"press alt+e\n", "12:00:00", "", 1, 0, 0});
    if (reference.status != 0 || reference.out.empty()) {
        std::cerr << "soak: " << options.binary.string() << " does not run (status " << reference.status << ")\n";
        return 1;
    }
    fs::remove_all(work / "reference");

    const auto began = std::chrono::steady_clock::now();
    std::atomic<int> next{0};
    std::mutex mutex;
    long keys = 0, alt_s = 0, lock_presses = 0, faults = 0;
    double virtual_time = 0;
    std::vector<std::thread> workers;
    for (int j = 0; j < options.jobs; ++j) {
        workers.emplace_back([&] {
            for (int i = next++; i < options.runs; i = next++) {
                const Script script = make_script(options.seed + static_cast<unsigned>(i), options.keys);
                const fs::path dir = work / ("run" + std::to_string(i));
                const Outcome outcome = run(options, dir, script);
                const std::string wrong = fault(outcome, script, reference.out);
                const std::lock_guard lock(mutex);
                keys += script.keys;
                alt_s += script.alt_s;
                lock_presses += script.lock_presses;
                virtual_time += virtual_seconds(outcome.trace);
                if (wrong.empty()) {
                    if (!options.keep) fs::remove_all(dir);
                } else {
                    ++faults;
                    std::cout << "soak: run " << i << " (seed " << options.seed + static_cast<unsigned>(i)
                              << ", start " << script.start_time << ", locks '" << script.locks << "'): " << wrong
                              << "; kept in " << dir.string() << std::endl;
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    const double real_time = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: %d runs, %ld keys (%ld Alt+S, %ld lock keys), %.0f s of virtual time, %.1f s of real time, "
                "%ld faults\n",
                options.runs, keys, alt_s, lock_presses, virtual_time, real_time, faults);
    if (options.keep) std::printf("soak: the runs are kept in %s\n", work.c_str());
    else if (faults == 0) fs::remove_all(work);
    return faults == 0 ? 0 : 1;
}
