// The data paths on Windows (data_paths.h; posix_data_paths.cpp elsewhere). On Windows the pictures
// are looked for in the program's own folder first (the portable zip, the installed game), then
// in the user's %LOCALAPPDATA%\Kavorimentas, then in the folder the installer put the game in
// (as it noted in the registry, HKEY_CURRENT_USER\Software\Kavorimentas, InstallDir). The fonts
// come from the folder "fonts" beside the program, unless KAVORIMENTAS_FONT_DIR names another.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/files/data_paths.h"
#include "platform/fonts.h"

namespace kav {

namespace {

namespace fs = std::filesystem;

void add_once(std::vector<fs::path>& folders, const fs::path& folder) {
    if (folder.empty()) return;
    const fs::path normal = folder.lexically_normal();
    if (std::find(folders.begin(), folders.end(), normal) == folders.end()) folders.push_back(normal);
}

fs::path program_folder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0) return {};
        if (size < name.size()) {
            name.resize(size);
            return fs::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

fs::path environment_folder(const wchar_t* variable) {
    const wchar_t* value = _wgetenv(variable);
    if (value == nullptr || *value == L'\0') return {};
    const fs::path folder(value);
    return folder.is_absolute() ? folder : fs::path();
}

std::string utf8_of(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

fs::path path_of_utf8(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

fs::path install_folder() {
    wchar_t value[MAX_PATH * 2] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Kavorimentas", L"InstallDir", RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS) {
        return {};
    }
    return fs::path(value);
}

}  // namespace

std::vector<fs::path> picture_folders(const DataPlaces& places) {
    std::vector<fs::path> folders;
    add_once(folders, places.program_folder);
    if (!places.xdg_data_home.empty()) add_once(folders, path_of_utf8(places.xdg_data_home) / "Kavorimentas");
    add_once(folders, places.build_time_folder);
    if (folders.empty()) folders.emplace_back(".");
    return folders;
}

// The user's data folder (%LOCALAPPDATA%) stands where Linux has XDG_DATA_HOME, and the
// installer's folder where Linux has the one fixed at build time.
DataPlaces data_places_of_this_program(fs::path) {
    DataPlaces places;
    places.program_folder = program_folder();
    places.xdg_data_home = utf8_of(environment_folder(L"LOCALAPPDATA"));
    places.build_time_folder = install_folder();
    return places;
}

std::string font_folder_of_this_program() {
    if (const char* chosen = std::getenv(font_dir_variable); chosen != nullptr && *chosen != '\0') return {};
    const fs::path folder = program_folder();
    if (folder.empty()) return {};
    return utf8_of(folder / "fonts");
}

}  // namespace kav
