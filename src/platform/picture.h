#pragma once
// Picture files: a 7-byte header and n data bytes copied into an 808-byte store.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kav {

struct PictureStore {
    static constexpr std::size_t size = 808;
    std::array<std::uint8_t, size> bytes{};

    // The picture's width and height in pixels: the store's first two words.
    int width() const { return bytes[0] | bytes[1] << 8; }
    int height() const { return bytes[2] | bytes[3] << 8; }
    // Bytes of one plane row, and the bytes the whole picture takes from the store's start.
    int row_bytes() const { return (width() + 7) / 8; }
    long long bytes_needed() const { return 4 + 4LL * row_bytes() * height(); }
    // A picture of at least one pixel that lies wholly inside the store.
    bool holds_picture() const {
        return width() > 0 && height() > 0 && bytes_needed() <= static_cast<long long>(size);
    }
};

// The first folder of `search_path` (the current directory for an empty one) that holds a
// plain file `name`: the file load_picture reads.
std::optional<std::filesystem::path> find_picture(const std::string& name,
                                                  const std::vector<std::filesystem::path>& search_path);

// Looks for `name` in each folder of `search_path` in turn (the current directory first) and
// reads its n data bytes into the start of `store`; the rest of the store keeps what it had
// (zeros in a new store), so data that ends before the picture it announces leaves the missing
// part attribute 0. Throws FatalError with "Datei nicht gefunden" (not found, not readable) or
// "Falscher Dateimodus" (header cut short, n over 808, fewer than n data bytes, or a picture of
// width or height 0 or larger than the store); the store is left unchanged then.
void load_picture(const std::string& name, PictureStore& store,
                  const std::vector<std::filesystem::path>& search_path);

}  // namespace kav
