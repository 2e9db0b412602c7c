#include "host/window/window_screenshot.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "host/native_file.h"
#include "host/png_writer.h"
#include "host/utf8_path.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {

namespace {

// Enough names for one second; more than that in one second means something else is wrong.
constexpr int most_names = 1000;

[[noreturn]] void failed(const std::string& why) { throw FatalError(program_message("no screen shot: " + why)); }

std::string stem_for(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stem[64];
    std::strftime(stem, sizeof stem, "kavorimentas-%Y%m%d-%H%M%S", &local);
    return stem;
}

// Takes a name no file has yet: created exclusively, so that nothing is ever replaced.
std::filesystem::path claim_name(const std::filesystem::path& folder, const std::string& stem) {
    for (int n = 1; n <= most_names; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        const std::filesystem::path file = folder / (name + ".png");
        const int error = create_new_file(file);
        if (error == 0) return file;
        if (error != EEXIST) failed("cannot write " + utf8_name(file) + ": " + std::strerror(error));
    }
    failed("every name for " + stem + " is taken in " + utf8_name(folder));
}

}  // namespace

std::filesystem::path save_screenshot(const Display& display, const std::filesystem::path& folder, std::time_t when) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) failed("cannot make the folder " + utf8_name(folder) + ": " + error.message());
    const std::filesystem::path file = claim_name(folder, stem_for(when));
    std::vector<std::uint32_t> pixels;
    display.render(pixels);
    try {
        write_png(file, display.width(), display.height(), pixels);
    } catch (const FatalError& e) {
        std::filesystem::remove(file, error);
        failed(std::string(e.what()));
    }
    return file;
}

}  // namespace kav
