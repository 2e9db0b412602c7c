#pragma once
// The one check of the files a run writes: no output may be one of its inputs (an output that
// is also the script would be emptied before the script is read; one that is a picture or a
// font, before it is loaded) or another output (two outputs in one file garble both). Every
// check of that is here, fed one list of the run's files.
//
// Files are compared as what they are, through every link (a dangling link by the file it would
// make): by device and inode where the file exists, else by its absolute path. A device (such
// as /dev/null) is never counted: writing to it destroys nothing.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/files/native_file.h"

namespace kav {

// An output that would destroy an input or another output: the run is refused (status 2), in
// one line, before anything is written.
class OutputClash : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FileIdentity {
    bool exists = false;
    NativeIdentity native;
    std::filesystem::path path;  // where it does not exist: the absolute path it would have
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What `file` is, through its links; nullopt for a device.
std::optional<FileIdentity> identity_of(const std::filesystem::path& file);

// One file of a run and what names it in messages ("--trace", "the script", "the final shot").
struct RunFile {
    std::string role;
    std::filesystem::path file;
};

class RunFiles {
public:
    void add_input(std::string role, const std::filesystem::path& file);
    // Standard input, as an input when it is a regular file (a script read from a file by `<`).
    void add_standard_input(std::string role);
    // Throws OutputClash when the output is one of the inputs added before it or another
    // output: the inputs are added first, and all of it before anything is written.
    void add_output(std::string role, const std::filesystem::path& file);
    // A shot known from the start (the replay's final shot, a --shot-at point): checked the
    // same way, and then written by open_shot.
    void add_shot(std::string role, const std::filesystem::path& file);
    // The same check for one more output known only later (a shot named in a recording).
    void check_output(const std::string& role, const std::filesystem::path& file) const;

    // Opens an output named on the command line (added before) for writing: through its links
    // (the name is the user's), emptied only once the open file itself is known not to be an
    // input or another output, so that nothing can be swapped in between the check and the
    // writing. Gives the descriptor; throws FatalError naming `what` ("the trace t.txt").
    int open_output(const std::filesystem::path& file, const std::string& what) const;

    // Writes a shot as the run goes: `write` fills (and closes) a new file of the program's own
    // beside it, which takes the shot's name only once it is whole, so that no half-written
    // shot is ever found there and one that was there stays as it was when writing fails. The
    // name is never a link, nor anything but a plain file, nor one of the run's files: checked
    // before the writing and again right before the rename, which replaces only the name, never
    // what it leads to. Throws FatalError, the new file taken back.
    void write_shot(const std::filesystem::path& file, const std::function<void(std::FILE*)>& write) const;

private:
    std::optional<std::string> clash_of(const FileStatus& status, const std::filesystem::path* except,
                                        bool shots_too) const;
    void check_shot_name(const std::filesystem::path& file, const std::string& what) const;

    struct Known {
        RunFile file;
        std::optional<FileIdentity> identity;  // as it was when added
        bool by_descriptor = false;           // standard input: no name to look at again
        bool shot = false;                    // written by open_shot
    };
    std::vector<Known> inputs_;
    std::vector<Known> outputs_;
};

}  // namespace kav
