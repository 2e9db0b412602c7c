#pragma once
// The files a headless run reads and writes must be different files: an output that is also the
// script would be emptied before the script is read, and two outputs in one file garble both.

#include <filesystem>
#include <string>
#include <vector>

#include "host/command_line.h"

namespace kav {

// Whether two paths name one file: by device and inode where both exist, else by their
// normalised absolute paths. A device (such as /dev/null) is never counted: writing to it
// destroys nothing.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Throws UsageError when an output of `line` (--trace, --wav) is the script or another output.
void check_output_files(const CommandLine& line);

// The files that a shot must not overwrite: the script (unless standard input) and the outputs.
std::vector<std::filesystem::path> files_kept(const CommandLine& line);

}  // namespace kav
