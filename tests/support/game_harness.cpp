#include "support/game_harness.h"

#include <memory>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "support/scripted_random.h"

namespace kav::testing {

namespace {

HeadlessOptions with_streams(HeadlessOptions options, std::ostream& trace, std::ostream& console) {
    if (options.trace == nullptr) options.trace = &trace;
    if (options.console == nullptr) options.console = &console;
    return options;
}

const FontSet& shared_fonts() {
    static const FontSet fonts = load_fonts();
    return fonts;
}

PcOptions pc_options(std::vector<float> randoms, ScriptedRandom*& random) {
    PcOptions options;
    options.fonts = shared_fonts();
    options.picture_path = {KAVORIMENTAS_BUILD_DIR};
    if (!randoms.empty()) {
        auto scripted = std::make_unique<ScriptedRandom>(std::move(randoms));
        random = scripted.get();
        options.random = std::move(scripted);
    }
    return options;
}

}  // namespace

GameHarness::GameHarness(const std::string& script, std::vector<float> randoms, HeadlessOptions options)
    : script_(script),
      host(script_, with_streams(std::move(options), trace_, console_)),
      pc(host, pc_options(std::move(randoms), random_)),
      game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS}) {}

GameHarness::~GameHarness() = default;

std::optional<int> GameHarness::run(const std::function<void()>& step) {
    try {
        step();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return std::nullopt;
}

namespace {

struct CellGeometry {
    int height;
    bool valid;
};

CellGeometry cell_geometry(const Display& display) {
    switch (display.mode()) {
        case ScreenMode::title: return {14, true};
        case ScreenMode::game: return {16, true};
        case ScreenMode::text: break;
    }
    return {16, false};
}

template <int Height>
int glyph_matching(const Font<Height>& font, const std::array<std::uint8_t, 16>& mask) {
    for (int c = 0; c < 256; ++c) {
        bool same = true;
        for (int r = 0; r < Height && same; ++r) same = font.rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == mask[static_cast<std::size_t>(r)];
        if (same) return c;
    }
    return -1;
}

}  // namespace

std::string GameHarness::text_at(int row, int column, int length) const {
    const Display& d = display();
    const CellGeometry cell = cell_geometry(d);
    if (d.mode() == ScreenMode::text) {
        std::string cp437;
        for (int i = 0; i < length; ++i) cp437 += static_cast<char>(d.text_char(row, column + i));
        return cp437_to_utf8(cp437);
    }
    std::string cp437;
    for (int i = 0; i < length; ++i) {
        const int x0 = 8 * (column + i - 1);
        const int y0 = cell.height * (row - 1);
        std::array<std::uint8_t, 16> mask{};
        for (int r = 0; r < cell.height; ++r) {
            for (int b = 0; b < 8; ++b) {
                if (d.pixel(x0 + b, y0 + r) != 0) mask[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(0x80 >> b);
            }
        }
        const int c = cell.height == 14 ? glyph_matching(shared_fonts().small, mask)
                                        : glyph_matching(shared_fonts().large, mask);
        // A blank and a full block are the same mask in any colour; prefer the blank.
        cp437 += c < 0 ? '?' : (c == 0 ? ' ' : static_cast<char>(c));
    }
    return cp437_to_utf8(cp437);
}

int GameHarness::text_colour_at(int row, int column) const {
    const Display& d = display();
    const int height = cell_geometry(d).height;
    for (int r = 0; r < height; ++r) {
        for (int b = 0; b < 8; ++b) {
            const int a = d.pixel(8 * (column - 1) + b, height * (row - 1) + r);
            if (a != 0) return a;
        }
    }
    return -1;
}

std::size_t GameHarness::randoms_used() const { return random_ != nullptr ? random_->used() : 0; }

}  // namespace kav::testing
