#pragma once
// Which names may become a file inside a folder on the system the program runs on: a name from
// a script, a recording or the command line is joined to its folder only when it names one file
// right there, never the folder itself, a folder above, another drive or a device.

#include <filesystem>
#include <optional>
#include <string_view>

namespace kav {

// Whether `name` (UTF-8) is one plain file name in a folder by this system's rules: on Linux no
// '/', no NUL, not "." or ".."; on Windows also no '\', ':' (drives, alternate streams) or
// other character the system keeps for itself, no device name (CON, NUL, COM1, ... with or
// without an extension, in any case) and no dot or space at the end.
bool is_plain_file_name(std::string_view name);
// What a shot name must not be, in the words of a message: these rules, and no '.' at the start.
std::string_view shot_name_rule();

// `folder` / `name` when that is a file right inside `folder`, checked by the rules above and
// again on the joined path itself; nothing otherwise.
std::optional<std::filesystem::path> file_in_folder(const std::filesystem::path& folder, std::string_view name);

}  // namespace kav
