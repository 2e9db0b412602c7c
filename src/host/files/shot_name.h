#pragma once
// The names of shots, from a script or a recording, and the files they are written to.

#include <string>
#include <string_view>

namespace kav {

// A shot name is used as a file name in the shots folder: no '/', not starting with '.'.
bool is_safe_shot_name(std::string_view name);
// The file a shot is written to: the name with ".png" added, unless it ends in ".png" already.
std::string shot_file_name(std::string_view name);

}  // namespace kav
