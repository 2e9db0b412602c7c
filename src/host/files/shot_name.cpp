#include "host/files/shot_name.h"

namespace kav {

bool is_safe_shot_name(std::string_view name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string shot_file_name(std::string_view name) {
    if (name.ends_with(".png")) return std::string(name);
    return std::string(name) + ".png";
}

}  // namespace kav
