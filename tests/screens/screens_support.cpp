#include "screens/screens_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/fonts.h"

namespace kav::testing {

namespace {

const FontSet& fonts() {
    static const FontSet loaded = load_fonts();
    return loaded;
}

int word_at(const PictureStore& store, std::size_t offset) {
    return store.bytes[offset] | store.bytes[offset + 1] << 8;
}

void put_word(PictureStore& store, std::size_t offset, int value) {
    store.bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    store.bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::size_t plane_bit_offset(int w, int x, int y, int plane) {
    const std::size_t row_bytes = static_cast<std::size_t>((w + 7) / 8);
    return 4 + (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(plane)) * row_bytes +
           static_cast<std::size_t>(x / 8);
}

template <int Height>
int glyph_of(const Font<Height>& font, const std::array<std::uint8_t, 16>& mask) {
    for (int c = 0; c < 256; ++c) {
        bool same = true;
        for (int r = 0; r < Height && same; ++r) {
            same = font.rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == mask[static_cast<std::size_t>(r)];
        }
        if (same) return c;
    }
    return -1;
}

}  // namespace

double headless_frame() {
    std::istringstream nothing;
    HeadlessHost host(nothing, {});
    return host.frame_period();
}

double ticks(double n) { return n / 18.2; }

int picture_width(const PictureStore& store) { return word_at(store, 0); }
int picture_height(const PictureStore& store) { return word_at(store, 2); }

int picture_pixel(const PictureStore& store, int x, int y) {
    const int w = picture_width(store);
    int attribute = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const std::uint8_t byte = store.bytes[plane_bit_offset(w, x, y, plane)];
        if ((byte & (0x80 >> (x % 8))) != 0) attribute |= 1 << plane;
    }
    return attribute;
}

void set_picture_pixel(PictureStore& store, int x, int y, int colour) {
    const int w = picture_width(store);
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (int plane = 0; plane < 4; ++plane) {
        std::uint8_t& byte = store.bytes[plane_bit_offset(w, x, y, plane)];
        byte = static_cast<std::uint8_t>((colour >> plane & 1) != 0 ? byte | bit : byte & ~bit);
    }
}

PictureStore plain_picture(int w, int h, int colour) {
    PictureStore store;
    put_word(store, 0, w);
    put_word(store, 2, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) set_picture_pixel(store, x, y, colour);
    }
    return store;
}

KeyEvent key_event_of(char character) {
    // Scan codes of the keys the tests press.
    static const std::string letters = "qwertyuiop";
    KeyEvent key;
    key.character = static_cast<std::uint8_t>(character);
    if (character == '\r') {
        key.scan = 0x1C;
        key.character = 13;
    } else if (character >= '1' && character <= '9') {
        key.scan = static_cast<std::uint8_t>(0x02 + (character - '1'));
    } else if (const std::size_t at = letters.find(character); at != std::string::npos) {
        key.scan = static_cast<std::uint8_t>(0x10 + at);
    } else {
        ADD_FAILURE() << "no scan code for '" << character << "'";
    }
    return key;
}

KeyEvent arrow_right() {
    KeyEvent key;
    key.scan = 0x4D;
    return key;
}

DrawingTimeKeys::DrawingTimeKeys(std::istream& script, HeadlessOptions options) : inner_(script, std::move(options)) {}

void DrawingTimeKeys::key_when(std::function<bool(const Display&)> condition, KeyEvent key) {
    pending_.push_back({std::move(condition), key});
}

void DrawingTimeKeys::attach(HostInput& input, const Display& display) {
    input_ = &input;
    display_ = &display;
    inner_.attach(input, display);
}

void DrawingTimeKeys::poll() {
    inner_.poll();
    if (!pending_.empty() && input_ != nullptr && pending_.front().condition(*display_)) {
        const KeyEvent key = pending_.front().key;
        pending_.erase(pending_.begin());
        input_->key_pressed(key);
    }
}

namespace {

PcOptions build_pictures() {
    PcOptions options;
    options.fonts = fonts();
    options.picture_path = {KAVORIMENTAS_BUILD_DIR};
    return options;
}

}  // namespace

DrawingTimeGame::DrawingTimeGame(const std::string& script)
    : script_stream(script), host(script_stream, {}), pc(host, build_pictures()), game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS}) {}

std::optional<int> DrawingTimeGame::run(const std::function<void()>& step) {
    try {
        step();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return std::nullopt;
}

Shot::Shot(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        ADD_FAILURE() << "cannot read the shot " << file;
        return;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "cannot decode the shot " << file;
        return;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        pixels_[i] = static_cast<std::uint32_t>(bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2]);
    }
}

std::uint32_t Shot::rgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::string Shot::text(int row, int column, int length, std::uint32_t background) const {
    std::string cp437;
    for (int i = 0; i < length; ++i) {
        std::array<std::uint8_t, 16> mask{};
        for (int r = 0; r < cell_height(); ++r) {
            for (int b = 0; b < 8; ++b) {
                if (rgb(8 * (column + i - 1) + b, cell_height() * (row - 1) + r) != background) {
                    mask[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(0x80 >> b);
                }
            }
        }
        const int c = cell_height() == 14 ? glyph_of(fonts().small, mask) : glyph_of(fonts().large, mask);
        cp437 += c < 0 ? '?' : (c == 0 ? ' ' : static_cast<char>(c));
    }
    return cp437_to_utf8(cp437);
}

std::optional<std::uint32_t> Shot::text_rgb(int row, int column, std::uint32_t background) const {
    for (int r = 0; r < cell_height(); ++r) {
        for (int b = 0; b < 8; ++b) {
            const std::uint32_t c = rgb(8 * (column - 1) + b, cell_height() * (row - 1) + r);
            if (c != background) return c;
        }
    }
    return std::nullopt;
}

namespace {

// Calls `each(time, event)` for every line of the trace whose event is of `kind`.
template <typename Each>
void for_each_event(const std::string& trace, const std::string& kind, Each each) {
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string event = line.substr(space + 1);
        if (event == kind || event.rfind(kind + " ", 0) == 0) each(std::stod(line.substr(0, space)), event);
    }
}

}  // namespace

std::vector<std::string> traced_events(const std::string& trace, const std::string& kind) {
    std::vector<std::string> events;
    for_each_event(trace, kind, [&](double, const std::string& event) { events.push_back(event); });
    return events;
}

std::vector<double> traced_times(const std::string& trace, const std::string& kind) {
    std::vector<double> times;
    for_each_event(trace, kind, [&](double at, const std::string&) { times.push_back(at); });
    return times;
}

std::vector<int> traced_tone_hz(const std::string& trace) {
    std::vector<int> hz;
    for_each_event(trace, "tone", [&](double, const std::string& event) { hz.push_back(std::stoi(event.substr(5))); });
    return hz;
}

std::uint32_t rgb63(int r, int g, int b) {
    const auto up = [](int v) { return static_cast<std::uint32_t>((v * 255 + 31) / 63); };
    return up(r) << 16 | up(g) << 8 | up(b);
}

std::uint32_t standard_rgb(int colour) {
    static constexpr std::array<std::array<int, 3>, 16> colours{{
        {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    }};
    const auto& c = colours[static_cast<std::size_t>(colour)];
    return rgb63(c[0], c[1], c[2]);
}

}  // namespace kav::testing
