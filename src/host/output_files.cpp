#include "host/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"

#include "host/native_file.h"
#include "host/utf8_path.h"

namespace kav {

namespace {

// As many links as the system follows before it gives up (ELOOP).
constexpr int most_links = 40;

std::filesystem::path normalised(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) absolute = file;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : resolved).lexically_normal();
}

// The end of `file`'s chain of links, whether that exists or not.
std::filesystem::path through_links(std::filesystem::path file) {
    for (int i = 0; i < most_links; ++i) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

std::optional<FileIdentity> identity_of_status(const struct stat& info) {
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
}

std::string named(const RunFile& file) { return file.role + " " + file.file.string(); }

}  // namespace

std::optional<FileIdentity> identity_of(const std::filesystem::path& file) {
    const std::filesystem::path end = through_links(file);
    struct stat info {};
    if (::stat(end.c_str(), &info) == 0) return identity_of_status(info);
    FileIdentity identity;
    identity.path = normalised(end);
    return identity;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::optional<FileIdentity> first = identity_of(a);
    return first && first == identity_of(b);
}

void RunFiles::add_input(std::string role, const std::filesystem::path& file) {
    inputs_.push_back({{std::move(role), file}, identity_of(file), false});
}

void RunFiles::add_standard_input(std::string role) {
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return;
    inputs_.push_back({{std::move(role), "(standard input)"}, identity_of_status(info), true});
}

void RunFiles::add_output(std::string role, const std::filesystem::path& file) {
    check_output(role, file);
    outputs_.push_back({{std::move(role), file}, identity_of(file), false});
}

void RunFiles::add_shot(std::string role, const std::filesystem::path& file) {
    check_output(role, file);
    outputs_.push_back({{std::move(role), file}, identity_of(file), false, true});
}

void RunFiles::check_output(const std::string& role, const std::filesystem::path& file) const {
    const std::optional<FileIdentity> identity = identity_of(file);
    if (!identity) return;
    const RunFile output{role, file};
    for (const Known& input : inputs_) {
        if (input.identity == identity) {
            throw OutputClash(named(output) + " would overwrite " + named(input.file));
        }
    }
    for (const Known& other : outputs_) {
        if (other.identity == identity) {
            throw OutputClash(other.file.role + " and " + role + " name the same file: " + file.string());
        }
    }
}

// Whether the open file `info` is one of the run's files other than `except` (its own name).
std::optional<std::string> RunFiles::clash_of(const struct stat& info, const std::filesystem::path* except,
                                              bool shots_too) const {
    const std::optional<FileIdentity> identity = identity_of_status(info);
    if (!identity) return std::nullopt;
    for (const std::vector<Known>* list : {&inputs_, &outputs_}) {
        for (const Known& known : *list) {
            if ((known.shot && !shots_too) || (except != nullptr && &known.file.file == except)) continue;
            // The outputs may exist by now; their identity is taken again from their names.
            const std::optional<FileIdentity> now = known.by_descriptor ? known.identity : identity_of(known.file.file);
            if (identity == known.identity || identity == now) return named(known.file);
        }
    }
    return std::nullopt;
}

int RunFiles::open_output(const std::filesystem::path& file, const std::string& what) const {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw FatalError(program_message("cannot write " + what + " (" + std::strerror(errno) + ")"));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw FatalError(program_message("cannot write " + what + " (" + std::strerror(error) + ")"));
    }
    const std::filesystem::path* own = nullptr;
    for (const Known& known : outputs_) {
        if (known.file.file == file) own = &known.file.file;
    }
    if (const std::optional<std::string> clash = clash_of(info, own, true)) {
        ::close(fd);
        throw FatalError(program_message(what + " would overwrite " + *clash));
    }
    // A pipe or a device has nothing to empty.
    if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        throw FatalError(program_message("cannot write " + what + " (" + std::strerror(error) + ")"));
    }
    return fd;
}

std::FILE* RunFiles::open_shot(const std::filesystem::path& file) const {
    auto failed = [&](const std::string& why) -> std::FILE* {
        throw FatalError(program_message("cannot write the shot " + file.string() + " (" + why + ")"));
    };
    // Not blocking on a FIFO planted there; no truncation before the file is known.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return failed(errno == ELOOP ? "it is a link" : std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed("not a plain file");
    }
    if (const std::optional<std::string> clash = clash_of(info, nullptr, false)) {
        ::close(fd);
        throw FatalError(program_message("the shot " + file.string() + " would overwrite " + *clash));
    }
    std::FILE* out = nullptr;
    if (::fcntl(fd, F_SETFL, 0) != 0 || ::ftruncate(fd, 0) != 0 || (out = ::fdopen(fd, "wb")) == nullptr) {
        const int error = errno;
        ::close(fd);
        return failed(std::strerror(error));
    }
    return out;
}

}  // namespace kav
