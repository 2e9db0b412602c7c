#include "platform/unpacked_file.h"

#include <cstdio>
#include <memory>

namespace kav {

// The browser build's files were unpacked when the page was built: their bytes as they are.
std::optional<std::vector<std::uint8_t>> read_unpacked_file(const std::string& path, std::size_t largest) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > largest) return std::nullopt;
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get()) != 0) return std::nullopt;
    return bytes;
}

}  // namespace kav
