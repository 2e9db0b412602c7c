#pragma once
// The part of zlib's gzip file interface that the font reader uses, for the browser build,
// which has no zlib. The page's console fonts are unpacked when the page is built, and for a
// file that is not compressed gzread passes the bytes through unchanged: so does this one.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct gzFile_s* gzFile;

gzFile gzopen(const char* path, const char* mode);
// Bytes read (at most `length`), 0 at the end of the file, -1 on an error.
int gzread(gzFile file, void* buffer, unsigned length);
int gzclose(gzFile file);

#ifdef __cplusplus
}
#endif
