/*
 * Checks a shot's bare name and its finished file name before joining the latter to the folder.
 */
#include "host/files/shot_name.h"

#include "host/files/file_name_rules.h"
#include "host/files/printable.h"
#include "platform/errors.h"

namespace kav {

bool is_safe_shot_name(std::string_view name) {
    // The ending can hide a fault: by the Windows rules "a." is refused for its last dot, though
    // "a..png" would pass.
    return !name.empty() && name[0] != '.' && is_plain_file_name(name) && is_plain_file_name(shot_file_name(name));
}

std::string shot_file_name(std::string_view name) {
    if (name.ends_with(".png")) return std::string(name);
    return std::string(name) + ".png";
}

std::filesystem::path shot_file(const std::filesystem::path& folder, std::string_view name) {
    if (is_safe_shot_name(name)) {
        if (const std::optional<std::filesystem::path> file = file_in_folder(folder, shot_file_name(name))) return *file;
    }
    throw FatalError(program_message("the shot name " + printable(name) + " names no file in the shots folder"));
}

}  // namespace kav
