#include "host/files/screenshot_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>

#include "host/files/printable.h"
#include "platform/errors.h"

namespace kav {

namespace {

constexpr std::string_view key = "XDG_PICTURES_DIR=";
// A user-dirs file is a few hundred bytes; what lies beyond this is not read.
constexpr std::size_t longest_user_dirs = 64 * 1024;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The value of one line, or nullopt if the line is not a valid setting of the pictures folder.
std::optional<std::string> value_of(std::string_view line, std::string_view home) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    if (!line.starts_with(key)) return std::nullopt;
    line.remove_prefix(key.size());
    if (line.empty() || line.front() != '"') return std::nullopt;
    line.remove_prefix(1);
    std::string value;
    if (line.starts_with("$HOME") && (line.size() == 5 || line[5] == '/' || line[5] == '"')) {
        if (home.empty()) return std::nullopt;
        value = home;
        line.remove_prefix(5);
    }
    for (;;) {
        if (line.empty()) return std::nullopt;  // no closing quote
        const char c = line.front();
        line.remove_prefix(1);
        if (c == '"') break;
        if (c == '$' || c == '`') return std::nullopt;  // would need a shell
        if (c == '\0') return std::nullopt;             // no file name holds one
        if (c == '\\') {
            if (line.empty() || line.front() == '\0') return std::nullopt;
            value += line.front();
            line.remove_prefix(1);
            continue;
        }
        value += c;
    }
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() != '#') return std::nullopt;
    if (value.empty() || value.front() != '/') return std::nullopt;
    return value;
}

bool is_absolute(const char* dir) { return dir != nullptr && dir[0] == '/'; }

// The text of the user-dirs file, if it is a plain file: read through the descriptor that was
// checked, and no more of it than such a file ever holds. Anything else there (a folder, a
// FIFO, a device) counts as no file, with a note.
std::optional<std::string> read_user_dirs(const std::filesystem::path& file, std::string* note) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    struct stat info {};
    bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[4096];
    while (plain && text.size() < longest_user_dirs) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) plain = false;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!plain) {
        if (note != nullptr) *note = printable_file(file) + " is not a readable plain file; it is left out";
        return std::nullopt;
    }
    if (text.size() > longest_user_dirs) text.resize(longest_user_dirs);
    return text;
}

}  // namespace

std::optional<std::filesystem::path> pictures_dir_from_user_dirs(std::string_view text, std::string_view home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (std::optional<std::string> value = value_of(text.substr(0, end), home)) found = *value;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return found;
}

std::filesystem::path screenshot_folder(const char* home, const char* config_home, std::string* note) {
    // A relative HOME or XDG_CONFIG_HOME is not meant for programs to use; both are ignored then.
    if (!is_absolute(home)) return std::filesystem::path(".");
    const std::filesystem::path config =
        is_absolute(config_home) ? std::filesystem::path(config_home) : std::filesystem::path(home) / ".config";
    if (const std::optional<std::string> text = read_user_dirs(config / "user-dirs.dirs", note)) {
        if (std::optional<std::filesystem::path> dir = pictures_dir_from_user_dirs(*text, home)) return *dir;
    }
    return std::filesystem::path(home) / "Pictures";
}

std::filesystem::path screenshot_folder() {
    std::string note;
    std::filesystem::path folder = screenshot_folder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"), &note);
    if (!note.empty()) std::cerr << program_message(note) << std::endl;
    return folder;
}

}  // namespace kav
