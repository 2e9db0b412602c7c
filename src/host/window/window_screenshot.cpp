#include "host/window/window_screenshot.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "host/files/file_name_rules.h"
#include "host/files/native_file.h"
#include "host/files/png_writer.h"
#include "host/files/printable.h"
#include "host/files/utf8_path.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {

namespace {

// Names are tried in turn until one is free: a folder holding this many shots of one second is
// something else than a full folder, and the search ends there rather than never.
constexpr long long most_names = 1'000'000;

[[noreturn]] void failed(const std::string& why) { throw FatalError(program_message("no screen shot: " + why)); }

std::string stem_for(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stem[64];
    std::strftime(stem, sizeof stem, "kavorimentas-%Y%m%d-%H%M%S", &local);
    return stem;
}

struct Claimed {
    std::filesystem::path file;
    std::FILE* out;
};

// Takes a name no file has yet: created exclusively and never through a link, so that nothing
// is ever replaced, and written through the descriptor that claimed it, so that nothing can be
// swapped in under the name between the claim and the writing.
Claimed claim_name(const std::filesystem::path& folder, const std::string& stem) {
    for (long long n = 1; n <= most_names; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        // The folder is the desktop's (user-dirs.dirs); the name inside it is this program's own.
        const std::optional<std::filesystem::path> in_folder = file_in_folder(folder, name + ".png");
        if (!in_folder) failed("no file name for " + printable(name) + " in " + printable_file(folder));
        const std::filesystem::path file = *in_folder;
        if (std::FILE* out = create_new_not_linked(file)) return {file, out};
        if (errno != EEXIST) failed("cannot write " + printable_file(file) + ": " + std::strerror(errno));
    }
    failed("every name for " + stem + " is taken in " + printable_file(folder));
}

}  // namespace

std::filesystem::path save_screenshot(const Display& display, const std::filesystem::path& folder, std::time_t when) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) failed("cannot make the folder " + printable_file(folder) + ": " + error.message());
    std::vector<std::uint32_t> pixels;
    display.render(pixels);
    const Claimed claimed = claim_name(folder, stem_for(when));
    try {
        write_png(claimed.out, claimed.file, display.width(), display.height(), pixels);
    } catch (const FatalError& e) {
        // The name was this program's own: a half-written shot is taken back. The writer's
        // message comes after this one's, its own "kavorimentas: " left off.
        std::filesystem::remove(claimed.file, error);
        const std::string message = e.what();
        const std::string prefix = program_message("");
        failed(message.starts_with(prefix) ? message.substr(prefix.size()) : message);
    }
    return claimed.file;
}

}  // namespace kav
