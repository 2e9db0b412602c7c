#pragma once
// Running the real program (and the X tools) from the tests, each in a folder of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kav::testing {

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A folder of its own for one test, removed afterwards.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
};

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line in `dir`, with its output and errors captured.
inline RunResult run_shell(const std::string& command, const std::filesystem::path& dir) {
    const std::filesystem::path out = dir / "shell_stdout.txt", err = dir / "shell_stderr.txt";
    const std::string line = "cd " + quoted(dir.string()) + " && { " + command + "; } >" + quoted(out.string()) +
                             " 2>" + quoted(err.string()) + " </dev/null";
    const int raw = std::system(line.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = read_file(out);
    result.err = read_file(err);
    return result;
}

// What a headless run of the program left behind.
struct BinaryRun {
    int status = -1;
    std::string stdout_text;
    std::string stderr_text;
    std::string trace;
    std::filesystem::path shots;
};

// Runs `binary` headless in `dir` with `script`, shots in dir/shots and the trace in dir/trace.txt.
inline BinaryRun run_headless(const std::filesystem::path& binary, const std::filesystem::path& dir,
                              const std::string& script) {
    std::filesystem::create_directories(dir / "shots");
    std::ofstream(dir / "script.txt") << script;
    const RunResult result =
        run_shell(quoted(binary.string()) + " --headless --script script.txt --shots shots --trace trace.txt", dir);
    BinaryRun run;
    run.status = result.status;
    run.stdout_text = result.out;
    run.stderr_text = result.err;
    run.trace = read_file(dir / "trace.txt");
    run.shots = dir / "shots";
    return run;
}

}  // namespace kav::testing
