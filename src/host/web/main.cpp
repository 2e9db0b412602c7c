// Kavorimentas in a browser page: a click, tap or key starts a run; its end leaves the closing
// notice on the screen, and the next fresh click, tap or key starts a new run.

#include <vector>

#include "host/program_start.h"
#include "host/speaker/tone_renderer.h"
#include "host/browser/browser.h"
#include "host/web/web_host.h"
#include "platform/errors.h"
#include "platform/fonts.h"

namespace {

using namespace kav;

// Where the page build embeds its files.
constexpr const char* font_folder = "/fonts";
const std::vector<std::filesystem::path> picture_path{"/"};

// The size of the screen that the last run left on the page.
int last_width = 0;
int last_height = 0;

// One run of the program; false after a failure, which the page then shows.
bool play(const FontSet& fonts, bool trace) {
    WebHost host(trace);
    const RunEnd end = run_game(
        host.services(),
        [&] {
            PcOptions options;
            options.fonts = fonts;
            options.picture_path = picture_path;
            return options;
        },
        KAVORIMENTAS_WEB_ADDRESS, [&] { host.present(); });
    last_width = host.shown_width();
    last_height = host.shown_height();
    if (end.failure.empty()) return true;
    kav_fail(end.failure.c_str());
    return false;
}

}  // namespace

int main() {
    namespace bit = browser_modifier;
    const bool trace =
        kav_page_start(KAVORIMENTAS_WEB_ADDRESS, bit::shift, bit::ctrl, bit::alt, bit::caps, bit::num, bit::scroll) != 0;
    kav_audio_setup(ToneRenderer::default_volume, ToneRenderer::ramp_seconds, ToneRenderer::rest_after_silence);
    FontSet fonts;
    try {
        fonts = load_fonts(font_folder);
    } catch (const FatalError& error) {
        kav_fail(error.what());
        return 1;
    }
    for (bool first = true;; first = false) {
        while (kav_wait_for_start(first ? 1 : 0) == 0) {
            if (last_width > 0) place_screen(last_width, last_height);
        }
        if (!play(fonts, trace)) return 1;
    }
}
