#pragma once
// The names of shots, from a script or a recording, and the files they are written to.

#include <filesystem>
#include <string>
#include <string_view>

namespace kav {

// A shot name is used as a file name in the shots folder: a plain file name by the rules of
// this system (file_name_rules.h), as is its file, not starting with '.'.
bool is_safe_shot_name(std::string_view name);
// The file a shot is written to: the name with ".png" added, unless it ends in ".png" already.
std::string shot_file_name(std::string_view name);
// The shot's file inside `folder`; FatalError for a name that is not safe or would leave it.
std::filesystem::path shot_file(const std::filesystem::path& folder, std::string_view name);

}  // namespace kav
