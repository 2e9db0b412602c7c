#pragma once
// Picture files: a 7-byte header and n data bytes copied into an 808-byte store.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kav {

struct PictureStore {
    static constexpr std::size_t size = 808;
    std::array<std::uint8_t, size> bytes{};
};

// Looks for `name` in each folder of `search_path` in turn (the current directory first) and
// loads it into `store`. Throws FatalError with "Datei nicht gefunden", "Falscher Dateimodus"
// or a refusal of the same kind; the store is left unchanged then.
void load_picture(const std::string& name, PictureStore& store,
                  const std::vector<std::filesystem::path>& search_path);

}  // namespace kav
