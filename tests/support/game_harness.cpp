/*
 * Builds a whole game on the headless host and reads its results back for assertions. The script
 * feeds the host, the host's services feed the PC, and the game runs on that PC, while trace and
 * console text collect in the harness's own streams. Screen text comes from character codes in
 * text mode and from painted pixels in the graphics modes.
 */
#include "support/game_harness.h"

#include <memory>

#include "platform/code_page_437.h"
#include "platform/errors.h"
#include "support/glyph_reading.h"
#include "support/scripted_random.h"

namespace kav::testing {

namespace {

HeadlessOptions with_streams(HeadlessOptions options, std::ostream& trace, std::ostream& console) {
    // Streams the test supplies itself are kept; the harness's own trace or console text then
    // stays empty.
    if (options.trace == nullptr) options.trace = &trace;
    if (options.console == nullptr) options.console = &console;
    return options;
}

PcOptions pc_options(std::vector<float> randoms, ScriptedRandom*& random) {
    PcOptions options;
    options.fonts = system_fonts();
    options.picture_path = {KAVORIMENTAS_BUILD_DIR};
    if (!randoms.empty()) {
        auto scripted = std::make_unique<ScriptedRandom>(std::move(randoms));
        // Ownership moves on with the options, so this plain pointer is kept just for counting the
        // numbers used. With an empty list it is left untouched.
        random = scripted.get();
        options.random = std::move(scripted);
    }
    return options;
}

}  // namespace

// Members are initialised in the order the class declares them: the streams and random_ come
// before host and pc, so random_ is already null when pc_options fills it in.
GameHarness::GameHarness(const std::string& script, std::vector<float> randoms, HeadlessOptions options)
    : script_(script),
      host(script_, with_streams(std::move(options), trace_, console_)),
      pc(host.services(), pc_options(std::move(randoms), random_)),
      game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS}) {}

GameHarness::~GameHarness() = default;

std::optional<int> exit_status_of(const std::function<void()>& step) {
    try {
        // Only ProgramEnd becomes a status; other exceptions pass through to the caller.
        step();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return std::nullopt;
}

std::optional<int> GameHarness::run(const std::function<void()>& step) { return exit_status_of(step); }

namespace {

// The height of a graphics mode's text cells (the text mode's are as high as the game mode's).
int cell_height(const Display& display) {
    return display.mode() == ScreenMode::title ? 14 : 16;
}

}  // namespace

std::string GameHarness::text_at(int row, int column, int length) const {
    const Display& d = display();
    if (d.mode() == ScreenMode::text) {
        std::string cp437;
        for (int i = 0; i < length; ++i) cp437 += static_cast<char>(d.text_char(row, column + i));
        return cp437_to_utf8(cp437);
    }
    // Attribute 0 counts as background, so text painted in it reads as blank.
    return cells_text(row, column, length, cell_height(d), [&](int x, int y) { return d.pixel(x, y) != 0; });
}

int GameHarness::text_colour_at(int row, int column) const {
    const Display& d = display();
    const auto pixel = first_glyph_pixel(row, column, cell_height(d), [&](int x, int y) { return d.pixel(x, y) != 0; });
    return pixel ? d.pixel(pixel->first, pixel->second) : -1;
}

std::size_t GameHarness::randoms_used() const { return random_ != nullptr ? random_->used() : 0; }

}  // namespace kav::testing
