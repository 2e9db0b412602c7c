#pragma once
// The page's side of the web host, written in JavaScript (page_library.js): canvas, key events, Web
// Audio, the clock. Times are seconds on the run's clock (kav_now), which follows the page's
// monotonic clock at full precision. The two waits suspend the program (Asyncify) and let the
// browser run until they return.

#include <cstdint>

extern "C" {

// Installs the page's listeners and tells the page the maker's web address (the closing
// notice's link) and the bits of browser_modifier, by which it reports a key's modifiers; gives
// 1 in the test mode (the page's address has "?test").
int kav_page_start(const char* web_address, int shift, int ctrl, int alt, int caps, int num, int scroll);
// The speaker's level and ramps (those of the tone renderer), and the silence after which the
// page lets its sound rest (that of the window's sound device).
void kav_audio_setup(double volume, double ramp_seconds, double rest_after);
// Waits for the gesture that starts a run: a click or a key (not given to the game). The first
// time the page shows its prompt; later the last screen (the closing notice) stays. Gives 1 for
// the gesture, 0 when the page's size changed first (the caller places the screen and waits on).
int kav_wait_for_start(int first);
// The run's clock starts at 0. Gives the lock states (browser_modifier bits) that the starting
// gesture's event reported.
int kav_run_begins();
double kav_now();
// The run's clock as the program last read it, or as it was set at the last wake if that was
// later: the time of the program's present step.
double kav_last_reading();
// The browser's local time at kav_run_begins, in seconds since midnight.
double kav_time_of_day();
// Sleeps until `deadline` on the run's clock (infinite: no end), or until input arrives (a key,
// a tap, a change of the page's size); the clock then reads the deadline, or the first input
// event's own time, as closely as the browser woke the page.
// Key events that come in one task of the browser are all queued before the program runs on,
// as a burst reaches the keyboard at once in the window and headless.
void kav_wait(double deadline);

// The oldest waiting input; -1 when none waits. A key event: its code and key value as UTF-8
// into the buffers, its modifiers as the return value (browser_modifier bits). A tap or click
// on the picture: an empty code, and the screen pixel under it in x and y.
int kav_take_input(char* code, int code_size, char* key, int key_size, int* x, int* y);
// 1 once after the page's size has changed.
int kav_take_resize();
// The page's size in device pixels, and the device pixels of one CSS pixel.
void kav_viewport(int* width, int* height, double* pixel_ratio);
// Where the screen's 4:3 area lies, in device pixels: the view, a picture of that many pixels,
// is shown there pixel for pixel.
void kav_place_screen(int x, int y, int width, int height, double pixel_ratio);
// Puts the rectangle (x, y, w, h) of width x height RGBA pixels onto the screen canvas (resizing
// it if its size differs), and the rectangle (view_x, view_y, view_w, view_h) of `view`, the
// picture of the area last placed, onto the view, once the program's step has ended (in a
// hidden page, at its next frame): the pixels must stay in place until then, and the
// rectangles of presents before that paint are put from them too.
void kav_present(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h, const std::uint8_t* view,
                 int view_x, int view_y, int view_w, int view_h);
// Puts what was presented onto the canvas now, before its pixels go.
void kav_paint();

// Text the game printed at (row, column) of a screen `screen_height` pixels high, for the
// page's live region.
void kav_screen_text(int screen_height, int row, int column, const char* utf8);

void kav_tone(int hz, double start, double end);
void kav_silence(double at);

void kav_trace(const char* line);
void kav_console(const char* utf8);
// A failure the player must see: shown on the page instead of the game.
void kav_fail(const char* message);
}

namespace kav::browser_modifier {
inline constexpr int shift = 1;
inline constexpr int ctrl = 2;
inline constexpr int alt = 4;
inline constexpr int caps = 8;
inline constexpr int num = 16;
inline constexpr int scroll = 32;
}  // namespace kav::browser_modifier
