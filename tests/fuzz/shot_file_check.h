#pragma once
// What the fuzz targets that take shots check of every name they accept: its file lies right
// inside the shots folder, by this system's rules and by the joined path itself.

#include <filesystem>
#include <string>

#include "fuzz_check.h"
#include "host/files/shot_name.h"
#include "platform/errors.h"

inline void check_shot_file(const std::string& name) {
    FUZZ_CHECK(kav::is_safe_shot_name(name));
    const std::filesystem::path folder("shots");
    std::filesystem::path file;
    try {
        file = kav::shot_file(folder, name);
    } catch (const kav::FatalError&) {
        FUZZ_CHECK(!"an accepted shot name names a file in the shots folder");
    }
    FUZZ_CHECK(file.parent_path() == folder && file.filename() == kav::shot_file_name(name));
    FUZZ_CHECK(file.lexically_normal().parent_path() == folder);
    FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\0') == std::string::npos && name[0] != '.');
}
