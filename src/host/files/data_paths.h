#pragma once
// Where the program looks for its picture files, wherever it is installed: the current folder
// first, then its own folder, then the data folders beside it (so that an installed tree can be
// moved), then the user's and the system's data folders, then the folder fixed at build time.

#include <filesystem>
#include <string>
#include <vector>

namespace kav {

// What the search order is made from; strings are the environment's values, empty when unset.
struct DataPlaces {
    std::filesystem::path program_folder;     // empty when unknown
    std::string xdg_data_home;
    std::string xdg_data_dirs;
    std::string home;
    std::filesystem::path build_time_folder;  // empty for none
};

// The folders in search order, each once; the current folder is ".".
std::vector<std::filesystem::path> picture_folders(const DataPlaces& places);

// The places of this process: its own executable and its environment.
DataPlaces data_places_of_this_program(std::filesystem::path build_time_folder);

// The folder of console fonts for load_fonts, in UTF-8: empty for the platform's own choice
// (KAVORIMENTAS_FONT_DIR, else the system's), or the folder shipped with the program.
std::string font_folder_of_this_program();

}  // namespace kav
