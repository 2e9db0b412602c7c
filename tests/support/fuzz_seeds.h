#pragma once
// The inputs tests make, kept as seeds for the fuzz targets when KAVORIMENTAS_SEED_DIR names a
// folder (tools/fuzz.sh reads DIR/TARGET): recordings and scripts made to reach deep into the
// game, which random bytes would take long to find.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace kav::testing {

// Inputs beyond a megabyte are left out: each run of them would take the time of thousands.
inline void keep_as_seed(const std::string& target, const std::string& bytes) {
    const char* dir = std::getenv("KAVORIMENTAS_SEED_DIR");
    if (dir == nullptr || *dir == '\0' || bytes.size() > (1u << 20)) return;
    const std::filesystem::path folder = std::filesystem::path(dir) / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / std::to_string(std::hash<std::string>{}(bytes)), std::ios::binary) << bytes;
}

}  // namespace kav::testing
