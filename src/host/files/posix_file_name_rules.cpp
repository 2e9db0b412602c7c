// Linux's rules for a file name (file_name_rules.h): any bytes but '/' and NUL.

#include "host/files/file_name_rules.h"

namespace kav {

bool is_plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string_view shot_name_rule() { return "must not contain '/' or start with '.'"; }

}  // namespace kav
