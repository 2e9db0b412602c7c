#pragma once
// Runs the real program headless in a folder of its own and collects what it left.

#include <filesystem>
#include <string>

namespace kav::testing {

struct BinaryRun {
    int status = -1;
    std::string stdout_text;
    std::string stderr_text;
    std::string trace;
    std::filesystem::path shots;
};

// A fresh, empty folder for one run, named after the running test.
std::filesystem::path fresh_folder(const std::string& purpose);

// Runs `binary` in `dir` with the script, shots in dir/shots and the trace in dir/trace.txt.
BinaryRun run_binary(const std::filesystem::path& binary, const std::filesystem::path& dir, const std::string& script);

std::string read_whole_file(const std::filesystem::path& file);

}  // namespace kav::testing
