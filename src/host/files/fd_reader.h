#pragma once
// Reading an input file through its descriptor, so that a read that fails is a failure and not
// an early end: a stream's own buffer takes an error (EIO, EISDIR) for the end of the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace kav {

class FdReader final : public std::streambuf {
public:
    // Reads `fd` (not owned) from where it stands, or with `offset` from that byte on without
    // using the descriptor's position, so that several readers can share one file. `what` names
    // the input in messages ("the script s.txt"). A failed read throws FatalError.
    // `buffer` bytes are read at a time.
    FdReader(int fd, std::string what, std::optional<std::uint64_t> offset = std::nullopt,
             std::size_t buffer = 64 * 1024);

protected:
    int_type underflow() override;

private:
    int fd_;
    std::string what_;
    std::optional<std::uint64_t> offset_;
    std::vector<char> buffer_;
};

// The largest script or recording read: a recording grows by about 2 KB a second of play, so
// this is days of it; a larger file is refused before it is read.
inline constexpr std::uint64_t largest_input = std::uint64_t{1} << 30;

// Opens `file` for reading as one of the run's inputs, without waiting (for a FIFO's writer);
// throws FatalError naming `what` when it cannot be opened, is not a plain file (a folder, a
// FIFO, a device) or is larger than largest_input. Gives the descriptor (close-on-exec).
int open_input(const std::filesystem::path& file, const std::string& what);
// Standard input as an input: FatalError when it is closed or a folder.
void check_standard_input(const std::string& what);

}  // namespace kav
