#include "host/files/file_name_rules.h"
#include "host/files/utf8_path.h"

namespace kav {

std::optional<std::filesystem::path> file_in_folder(const std::filesystem::path& folder, std::string_view name) {
    if (!is_plain_file_name(name)) return std::nullopt;
    const std::filesystem::path leaf = utf8_path(name);
    // The folder as its last part ("shots/" as "shots"), to compare the joined path's parent with.
    std::filesystem::path base = folder;
    if (base.has_relative_path() && !base.has_filename()) base = base.parent_path();
    const std::filesystem::path joined = base / leaf;
    // A name the path itself takes for a root, a drive or more than one part is caught here,
    // whatever the rules above let through.
    if (leaf.has_root_path() || joined.filename() != leaf || joined.parent_path() != base) return std::nullopt;
    return folder / leaf;
}

}  // namespace kav
