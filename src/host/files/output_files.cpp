#include "host/files/output_files.h"

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/errors.h"

#include "host/files/native_file.h"
#include "host/files/printable.h"
#include "host/files/utf8_path.h"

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
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// Nothing for a device, and for a file the system tells no identity of: neither is counted.
std::optional<FileIdentity> identity_of_status(const FileStatus& status) {
    if (status.kind == FileKind::device || !status.identity) return std::nullopt;
    FileIdentity identity;
    identity.exists = true;
    identity.native = *status.identity;
    return identity;
}

std::string named(const RunFile& file) { return file.role + " " + printable_file(file.file); }

FatalError cannot_write(const std::string& what, const std::string& why) {
    return FatalError(program_message("cannot write " + what + " (" + why + ")"));
}

FatalError cannot_write(const std::string& what, int error) { return cannot_write(what, std::strerror(error)); }

// Closes `fd` and throws `error` (made before, while errno still tells why).
[[noreturn]] void close_and_throw(int fd, const FatalError& error) {
    close_file(fd);
    throw error;
}

// A file made new beside `file`, under a hidden name of its own (a shot's name never starts
// with '.'), for writing; or the reason there is none.
struct NewFile {
    std::filesystem::path file;
    std::FILE* out = nullptr;
    int error = 0;
};

NewFile new_file_beside(const std::filesystem::path& file) {
    static constexpr char hex[] = "0123456789abcdef";
    std::random_device random;
    NewFile made;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".kavorimentas-";
        for (int i = 0; i < 4; ++i) {
            for (unsigned bits = random(), n = 0; n < 8; ++n, bits >>= 4) name += hex[bits & 0xF];
        }
        made.file = file.parent_path() / utf8_path(name + ".tmp");
        made.out = create_new_not_linked(made.file);
        if (made.out != nullptr) return made;
        made.error = errno;
        if (made.error != EEXIST) break;
    }
    return made;
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::filesystem::path& file) {
    const std::filesystem::path end = through_links(file);
    if (const std::optional<FileStatus> status = status_of_name(end)) return identity_of_status(*status);
    FileIdentity identity;
    identity.path = normalised(end);
    return identity;
}

void RunFiles::add_input(std::string role, const std::filesystem::path& file) {
    inputs_.push_back({{std::move(role), file}, identity_of(file), false});
}

void RunFiles::add_standard_input(std::string role) {
    const std::optional<FileStatus> status = status_of_open(standard_input_fd);
    if (!status || status->kind != FileKind::plain) return;
    inputs_.push_back({{std::move(role), "(standard input)"}, identity_of_status(*status), true});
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
            throw OutputClash(other.file.role + " and " + role + " name the same file: " + printable_file(file));
        }
    }
}

// Whether the open file `status` is one of the run's files other than `except` (its own name).
std::optional<std::string> RunFiles::clash_of(const FileStatus& status, const std::filesystem::path* except,
                                              bool shots_too) const {
    const std::optional<FileIdentity> identity = identity_of_status(status);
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
    const int fd = open_for_writing(file);
    if (fd < 0) throw errno == ENXIO ? cannot_write(what, "a FIFO that no program reads") : cannot_write(what, errno);
    const std::optional<FileStatus> status = status_of_open(fd);
    if (!status) close_and_throw(fd, cannot_write(what, errno));
    const std::filesystem::path* own = nullptr;
    for (const Known& known : outputs_) {
        if (known.file.file == file) own = &known.file.file;
    }
    if (const std::optional<std::string> clash = clash_of(*status, own, true)) {
        close_and_throw(fd, FatalError(program_message(what + " would overwrite " + *clash)));
    }
    // A pipe or a device has nothing to empty.
    if (status->kind == FileKind::plain && !truncate_open(fd)) {
        close_and_throw(fd, cannot_write(what, errno));
    }
    return fd;
}

// The name a shot is to take: no link, nothing but a plain file where there is one, and no file
// of the run.
void RunFiles::check_shot_name(const std::filesystem::path& file, const std::string& what) const {
    if (is_link(file)) throw cannot_write(what, "it is a link");
    const std::optional<FileStatus> status = status_of_name(file);
    if (!status) return;
    if (status->kind != FileKind::plain) throw cannot_write(what, "not a plain file");
    if (const std::optional<std::string> clash = clash_of(*status, nullptr, false)) {
        throw FatalError(program_message(what + " would overwrite " + *clash));
    }
}

void RunFiles::write_shot(const std::filesystem::path& file, const std::function<void(std::FILE*)>& write) const {
    const std::string what = "the shot " + printable_file(file);
    check_shot_name(file, what);
    const NewFile made = new_file_beside(file);
    if (made.out == nullptr) throw cannot_write(what, made.error);
    try {
        write(made.out);
        check_shot_name(file, what);
        if (!replace_file(made.file, file)) throw cannot_write(what, errno);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(made.file, ignored);
        throw;
    }
}

}  // namespace kav
