// The screen shots' folder on Windows (screenshot_folder.h): the
// window's screen shots go into the user's Pictures folder as Windows names it (the known
// folder, wherever the user has moved it), else the current folder.

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "host/files/screenshot_folder.h"

namespace kav {

// A desktop's user-dirs.dirs has no meaning on Windows.
std::optional<std::filesystem::path> pictures_dir_from_user_dirs(std::string_view, std::string_view) {
    return std::nullopt;
}

std::filesystem::path screenshot_folder(const char*, const char*) { return screenshot_folder(); }

std::filesystem::path screenshot_folder() {
    PWSTR folder = nullptr;
    std::filesystem::path found(".");
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &folder) == S_OK) found = folder;
    CoTaskMemFree(folder);
    return found;
}

}  // namespace kav
