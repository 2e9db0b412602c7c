/*
 * Renders the attached display into a pixel buffer kept from shot to shot, then has RunFiles open
 * the output and write_png fill it.
 */
#include "host/screen/png_shots.h"

#include "host/files/png_writer.h"
#include "host/files/printable.h"
#include "host/files/shot_name.h"
#include "host/files/utf8_path.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {

PngShots::PngShots(std::filesystem::path folder, const RunFiles* files) : folder_(std::move(folder)), files_(files) {}

void PngShots::take(const std::string& name) {
    // display_ is null before attach_display and again after detach_display.
    if (display_ == nullptr) throw FatalError(program_message("shot without a screen: " + printable(name)));
    const std::filesystem::path dir = folder_.empty() ? std::filesystem::path(".") : folder_;
    const std::filesystem::path file = shot_file(dir, name);
    display_->render(pixels_);
    // With no files known an empty RunFiles stands in, so both cases go through write_shot.
    const RunFiles none;
    (files_ != nullptr ? *files_ : none).write_shot(file, [&](std::FILE* out) {
        write_png(out, file, display_->width(), display_->height(), pixels_);
    });
}

}  // namespace kav
