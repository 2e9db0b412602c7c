#pragma once
// The native program's inventory of a run's files: every file it reads and every file it
// writes, in one list, and the folders it reads pictures from and writes shots into.

#include <filesystem>
#include <string>
#include <vector>

#include "host/files/output_files.h"
#include "host/program/command_line.h"

namespace kav {

// The folders the pictures are looked for in, in order: beside the program, then `data_dir`
// (the build's data folder; empty for none).
std::vector<std::filesystem::path> picture_path(const std::string& data_dir);
// The folder the shots go into.
std::filesystem::path shots_folder(const CommandLine& line);
// Every file the run reads and every file it writes; an output that is an input or another
// output is refused (OutputClash) before anything is written.
RunFiles files_of(const CommandLine& line, const std::string& data_dir);

}  // namespace kav
