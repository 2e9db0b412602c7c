// Kavorimentas in a browser page: a click or key starts a run; its end leaves the closing notice
// on the screen, and the next click or key starts a new run.

#include <vector>

#include "host/web/browser.h"
#include "host/web/web_host.h"
#include "game/game.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"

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
    bool ended = true;
    try {
        PcOptions options;
        options.fonts = fonts;
        options.picture_path = picture_path;
        Pc pc(host, std::move(options));
        try {
            Game game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS});
            game.run_program();
        } catch (const ProgramEnd&) {
            host.present();
        }
    } catch (const FatalError& error) {
        host.trace("exit 1");
        kav_fail(error.what());
        ended = false;
    }
    last_width = host.shown_width();
    last_height = host.shown_height();
    return ended;
}

}  // namespace

int main() {
    const bool trace = kav_page_start() != 0;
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
