#pragma once
// The emulated PC as the game sees it: display, speaker, clock, random numbers, keyboard with
// hot keys, picture files. Every operation is one step of the program: due hot-key handlers
// run before it starts, never inside it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/random_source.h"

namespace kav {

// What read_key gives: empty, one code page 437 character, or "\0" followed by a scan code.
using KeyText = std::string;

using Handler = std::function<void()>;

// The BIOS keyboard status byte's bits.
namespace key_flag {
inline constexpr std::uint8_t right_shift = 0x01;
inline constexpr std::uint8_t left_shift = 0x02;
inline constexpr std::uint8_t ctrl = 0x04;
inline constexpr std::uint8_t alt = 0x08;
inline constexpr std::uint8_t scroll_lock = 0x10;
inline constexpr std::uint8_t num_lock = 0x20;
inline constexpr std::uint8_t caps_lock = 0x40;
inline constexpr std::uint8_t insert = 0x80;
}  // namespace key_flag

struct PcOptions {
    FontSet fonts;
    // Folders searched for picture files, in order.
    std::vector<std::filesystem::path> picture_path;
    // Null: the platform's own generator.
    std::unique_ptr<RandomSource> random;
};

class Pc {
public:
    Pc(Host& host, PcOptions options);
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    // Display
    void set_screen_mode(ScreenMode mode);
    void set_palette(int attribute, std::int32_t value);
    void reset_palette();
    void set_text_colour(int foreground);
    void set_text_colour(int foreground, int background);
    void locate(int row, int column);
    void locate(int column);
    int cursor_column();
    void print_text(std::string_view cp437, bool line_end = true);
    void print_number(int n, bool line_end = true);
    void print_formatted(std::string_view picture, int n);
    void draw_line(int x1, int y1, int x2, int y2, int colour);
    void draw_box(int x1, int y1, int x2, int y2, int colour);
    void fill_box(int x1, int y1, int x2, int y2, int colour);
    void draw_circle(int x, int y, int r, int colour);
    void flood_fill(int x, int y, int paint, int border);
    void copy_page(int from, int to);
    void put_image(int x, int y, const PictureStore& store);
    void clear_screen();

    // Speaker: frequency in Hz, duration in clock ticks of 1/18.2 s.
    void play_tone(int frequency, float duration);
    void play_melody(std::string_view text);

    // Clock and random numbers
    float timer_seconds();
    void randomize(float seed);
    float random_unit();

    // Keyboard
    KeyText read_key();
    void hot_key(std::uint8_t key_state, std::uint8_t scan_code, Handler handler);
    std::uint8_t key_flags();
    void set_key_flags(std::uint8_t flags);
    // What closing the window (or the end of a headless script) does; until set, it ends the program.
    void on_close_request(Handler handler);

    // Picture files
    void load_picture(const std::string& name, PictureStore& store);

    // Waiting on a modern machine. The game's busy loops call idle() on each pass: the process
    // sleeps until the next clock tick or input, and due hot keys run. show_frame() presents the
    // screen and lets one display frame pass, so that animations keep a visible pace.
    void idle();
    void show_frame();

    // Silences the speaker, traces the exit and throws ProgramEnd{status}.
    [[noreturn]] void end_program(int status);

    // For tests and hosts.
    const Display& display() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav
