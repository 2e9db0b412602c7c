#pragma once
// Where the window's screen shots go: the user's pictures folder as the desktop names it
// (XDG_PICTURES_DIR in the user-dirs.dirs file), else ~/Pictures, else the current folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kav {

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file, with $HOME at its start replaced by
// `home`. The file is shell syntax, but it is read here, never run: only a double-quoted value
// that is absolute or starts with $HOME counts, with backslash escapes; any other $ or ` makes
// the line count for nothing. The last valid line wins, as it would in a shell.
std::optional<std::filesystem::path> pictures_dir_from_user_dirs(std::string_view text, std::string_view home);

// The folder for `home` and `config_home` (the values of HOME and XDG_CONFIG_HOME, null when unset).
// The user-dirs file counts only as a plain file, of which the first 64 KiB are read; anything
// else there is left out, and `note` (when given) says so.
std::filesystem::path screenshot_folder(const char* home, const char* config_home, std::string* note = nullptr);
// The same, from this process's environment; a note goes to stderr.
std::filesystem::path screenshot_folder();

}  // namespace kav
