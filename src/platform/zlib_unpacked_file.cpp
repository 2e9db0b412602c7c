/*
 * Reads a whole file through zlib into memory, chunk by chunk, and gives up on a read error or
 * once the unpacked size passes the limit.
 */
#include "platform/unpacked_file.h"

#include <zlib.h>

#include <memory>

namespace kav {

std::optional<std::vector<std::uint8_t>> read_unpacked_file(const std::string& path, std::size_t largest) {
    // gzread passes a file that is not compressed through unchanged.
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        const int got = gzread(file.get(), chunk, sizeof chunk);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Checked after every chunk, so the buffer outgrows the limit by at most one chunk.
        if (bytes.size() > largest) return std::nullopt;
    }
    return bytes;
}

}  // namespace kav
