/*
 * Gives the screen tests packed four-plane pictures, key events and a host that can press keys in
 * mid-drawing. A picture starts with its width and height as two words, and reading and writing a
 * pixel share one offset calculation. The drawing-time host wraps the headless one: it presents
 * itself as both screen and keyboard, remembers the display and input attached to it, and consults
 * them on a poll to see whether the next queued key is due.
 */
#include "screens/screens_support.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/game_harness.h"
#include "support/glyph_reading.h"

namespace kav::testing {

namespace {

// Low byte first; the shift binds tighter than the or, so bytes 0x80, 0x02 give 640.
int word_at(const PictureStore& store, std::size_t offset) {
    return store.bytes[offset] | store.bytes[offset + 1] << 8;
}

void put_word(PictureStore& store, std::size_t offset, int value) {
    store.bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    store.bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Rows follow the four header bytes, each holding its four planes one after another, padded to
// whole bytes. For w 10, x 9, y 1, plane 2 a plane's row takes 2 bytes, giving 4 + (4 + 2) * 2 + 1
// = 17.
std::size_t plane_bit_offset(int w, int x, int y, int plane) {
    const std::size_t row_bytes = static_cast<std::size_t>((w + 7) / 8);
    return 4 + (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(plane)) * row_bytes +
           static_cast<std::size_t>(x / 8);
}

}  // namespace

double headless_frame() {
    std::istringstream nothing;
    HeadlessHost host(nothing, {});
    return host.services().clock.frame_period();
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
        // Colour 5 sets the bit in planes 0 and 2 and clears it in 1 and 3, so an earlier colour
        // leaves nothing behind.
        byte = static_cast<std::uint8_t>((colour >> plane & 1) != 0 ? byte | bit : byte & ~bit);
    }
}

PictureStore plain_picture(int w, int h, int colour) {
    PictureStore store;
    // The width must be in place before the first pixel, since set_picture_pixel reads it back to
    // find its offsets.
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
        // Keys of this row have consecutive codes: 'e' at index 2 gives 0x12.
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

HostServices DrawingTimeKeys::services() {
    const HostServices inner = inner_.services();
    return {inner.clock, *this, inner.speaker, *this, inner.log};
}

void DrawingTimeKeys::attach_display(const Display& display) {
    display_ = &display;
    inner_.services().screen.attach_display(display);
}

void DrawingTimeKeys::attach_input(HostInput& input) {
    input_ = &input;
    inner_.attach_input(input);
}

// Scripted input goes first. Then only the front key is tested, at most one per poll, so a later
// key waits behind earlier ones even when its own condition holds.
void DrawingTimeKeys::poll() {
    inner_.poll();
    if (!pending_.empty() && input_ != nullptr && pending_.front().condition(*display_)) {
        const KeyEvent key = pending_.front().key;
        // Removed before delivery, so a poll made from within key_pressed could not hand over the
        // same key twice.
        pending_.erase(pending_.begin());
        input_->key_pressed(key);
    }
}

namespace {

PcOptions build_pictures() {
    PcOptions options;
    options.fonts = system_fonts();
    options.picture_path = {KAVORIMENTAS_BUILD_DIR};
    return options;
}

}  // namespace

DrawingTimeGame::DrawingTimeGame(const std::string& script)
    : script_stream(script), host(script_stream, {}), pc(host.services(), build_pictures()), game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS}) {}

std::optional<int> DrawingTimeGame::run(const std::function<void()>& step) { return exit_status_of(step); }

}  // namespace kav::testing
