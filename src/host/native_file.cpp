#include "host/native_file.h"



namespace kav {

std::FILE* open_native(const std::filesystem::path& file, const char* mode) { return std::fopen(file.c_str(), mode); }

}  // namespace kav
