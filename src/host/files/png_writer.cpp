/*
 * Encodes 0xRRGGBB pixels as an 8-bit RGB PNG through libpng and turns libpng and file failures
 * into a FatalError that names the shot. write_png owns the stream and lends it to write_rows in a
 * PngSink. The callbacks write through that sink and note the system's error in it before
 * png_error throws a PngFailure, which write_png catches and words. After a good write the stream
 * is flushed and closed explicitly, since buffered bytes can still fail to reach the disk.
 */
#include "host/files/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "host/files/native_file.h"
#include "host/files/printable.h"
#include "host/files/utf8_path.h"
#include "platform/errors.h"

namespace kav {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// What libpng reports, to be told with the file's name.
struct PngFailure {
    std::string message;
};

[[noreturn]] void png_failed(png_structp, png_const_charp message) { throw PngFailure{message}; }

// The file libpng writes to, through functions of the program's own: a write that fails is told
// by the system's reason ("No space left on device"), which libpng's own would leave out.
struct PngSink {
    std::FILE* out;
    int error = 0;
};

void png_wrote(png_structp png, png_bytep bytes, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fwrite(bytes, 1, size, sink->out) == size) return;
    // Never left at 0: write_png reads 0 as a failure of libpng's own and would then show its bare
    // message instead of a system reason.
    sink->error = errno != 0 ? errno : EIO;
    png_error(png, "write error");
}

void png_flushed(png_structp png) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fflush(sink->out) == 0) return;
    sink->error = errno != 0 ? errno : EIO;
    png_error(png, "write error");
}

void png_warned(png_structp, png_const_charp) {}

[[noreturn]] void shot_failed(const std::filesystem::path& file, const std::string& why) {
    const std::string reason = why.empty() ? "" : " (" + why + ")";
    throw FatalError(program_message("cannot write the shot " + printable_file(file) + reason));
}

void write_rows(PngSink& sink, int width, int height, const std::vector<std::uint32_t>& rgb) {
    // libpng reports errors through the callback, which throws past libpng's C frames; the
    // structures are then freed below by the guard.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    if (png == nullptr) throw PngFailure{"out of memory"};
    png_infop info = png_create_info_struct(png);
    // Set up before info is tested, so that png is freed even when info could not be made; it
    // holds references, and destroying accepts a null info.
    struct Guard {
        png_structp& png;
        png_infop& info;
        ~Guard() { png_destroy_write_struct(&png, &info); }
    } guard{png, info};
    if (info == nullptr) throw PngFailure{"out of memory"};

    png_set_write_fn(png, &sink, png_wrote, png_flushed);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The index is widened before multiplying, so a large picture can't overflow int; rgb
            // must hold at least width x height entries, as nothing checks it here.
            const std::uint32_t p = rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // The casts keep the low 8 bits: 0x123456 gives the bytes 12, 34, 56, in the order PNG
            // wants them.
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(p >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

}  // namespace

void write_png(std::FILE* file_out, const std::filesystem::path& file, int width, int height,
               const std::vector<std::uint32_t>& rgb) {
    std::unique_ptr<std::FILE, FileCloser> out(file_out);
    if (!out) shot_failed(file, "not open");
    PngSink sink{out.get()};
    try {
        write_rows(sink, width, height, rgb);
    } catch (const PngFailure& failure) {
        shot_failed(file, sink.error != 0 ? std::strerror(sink.error) : "PNG: " + failure.message);
    }
    const bool flushed = std::fflush(out.get()) == 0;
    // Closed even when the flush failed; release() keeps the unique_ptr from closing the stream a
    // second time.
    const bool closed = std::fclose(out.release()) == 0;
    if (!flushed || !closed) shot_failed(file, std::strerror(errno));
}

void write_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint32_t>& rgb) {
    std::FILE* out = open_native(file, "wb");
    if (out == nullptr) shot_failed(file, std::strerror(errno));
    write_png(out, file, width, height, rgb);
}

}  // namespace kav
