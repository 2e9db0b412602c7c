/*
 * Backs the gzip calls with a stdio stream, held in a heap-allocated handle that gzclose frees.
 */
#include "zlib.h"

#include <climits>
#include <cstdio>

struct gzFile_s {
    std::FILE* file;
};

extern "C" {

gzFile gzopen(const char* path, const char* mode) {
    std::FILE* file = std::fopen(path, mode);
    if (file == nullptr) return nullptr;
    return new gzFile_s{file};
}

int gzread(gzFile file, void* buffer, unsigned length) {
    // The count returns as an int, so a longer request is refused.
    if (file == nullptr || length > INT_MAX) return -1;
    const std::size_t got = std::fread(buffer, 1, length, file->file);
    // A short read without ferror is just the end of the file.
    if (got < length && std::ferror(file->file) != 0) return -1;
    return static_cast<int>(got);
}

int gzclose(gzFile file) {
    if (file == nullptr) return -1;
    const int status = std::fclose(file->file);
    // Freed even when fclose failed, so a handle is closed only once.
    delete file;
    return status == 0 ? 0 : -1;
}

}  // extern "C"
