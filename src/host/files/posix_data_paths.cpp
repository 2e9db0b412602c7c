#include "host/files/data_paths.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace kav {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view data_name = "kavorimentas";

// The entries of a colon-separated folder list; relative ones are ignored, as the XDG base
// directory rules ask.
std::vector<fs::path> absolute_entries(std::string_view list) {
    std::vector<fs::path> entries;
    while (true) {
        const std::size_t colon = list.find(':');
        const fs::path entry(list.substr(0, colon));
        if (entry.is_absolute()) entries.push_back(entry);
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return entries;
}

// $XDG_DATA_HOME is one folder; unset, empty or relative, it is ~/.local/share (none without
// an absolute home).
std::vector<fs::path> user_data_folders(const DataPlaces& places) {
    const fs::path home_data(places.xdg_data_home);
    if (home_data.is_absolute()) return {home_data};
    const fs::path home(places.home);
    if (home.is_absolute()) return {home / ".local/share"};
    return {};
}

// $XDG_DATA_DIRS, unset or empty, is /usr/local/share/:/usr/share/.
std::vector<fs::path> system_data_folders(const DataPlaces& places) {
    return absolute_entries(places.xdg_data_dirs.empty() ? "/usr/local/share/:/usr/share/" : places.xdg_data_dirs);
}

void add_once(std::vector<fs::path>& folders, const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    if (normal.has_parent_path() && !normal.has_filename()) normal = normal.parent_path();  // no trailing '/'
    if (std::find(folders.begin(), folders.end(), normal) == folders.end()) folders.push_back(normal);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::vector<fs::path> picture_folders(const DataPlaces& places) {
    std::vector<fs::path> folders{"."};
    if (!places.program_folder.empty()) {
        add_once(folders, places.program_folder);
        add_once(folders, places.program_folder / "../share/games" / data_name);
        add_once(folders, places.program_folder / "../share" / data_name);
    }
    for (const fs::path& base : user_data_folders(places)) add_once(folders, base / data_name);
    for (const fs::path& base : system_data_folders(places)) add_once(folders, base / data_name);
    if (!places.build_time_folder.empty()) add_once(folders, places.build_time_folder);
    return folders;
}

DataPlaces data_places_of_this_program(fs::path build_time_folder) {
    DataPlaces places;
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) places.program_folder = exe.parent_path();
    places.xdg_data_home = environment("XDG_DATA_HOME");
    places.xdg_data_dirs = environment("XDG_DATA_DIRS");
    places.home = environment("HOME");
    places.build_time_folder = std::move(build_time_folder);
    return places;
}

// Linux has the console fonts where the platform looks for them (or KAVORIMENTAS_FONT_DIR).
std::string font_folder_of_this_program() { return {}; }

}  // namespace kav
