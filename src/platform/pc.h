#pragma once
// The emulated PC as the game sees it, and the game's only interface to it: display, speaker, clock,
// random numbers, keyboard with hot keys, picture files.
//
// Every operation is one step of the program: the hot-key handlers made due by keys pressed
// since the last step run before it starts, never inside it. Arguments out of range never
// fail an operation: each says whether it ignores or clips them. Only two operations end the
// program through an error (put_image and load_picture, with the messages given there); the
// error leaves as FatalError, and the speaker falls silent as at every end. Rows and columns of
// the text grid count from 1, pixels from 0 (x to the right, y downwards); colours are the
// attributes 0 to 15.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/key_codes.h"
#include "platform/picture.h"
#include "platform/pointer_target.h"
#include "platform/random_source.h"

namespace kav {

using Handler = std::function<void()>;

struct PcOptions {
    FontSet fonts;
    // Folders searched for picture files, in order.
    std::vector<std::filesystem::path> picture_path;
    // Null: the platform's own generator.
    std::unique_ptr<RandomSource> random;
};

class Pc {
public:
    // Attaches to the host's screen and keyboard; the PC starts in the text mode, light grey on
    // black, with the host's lock states in the status byte.
    Pc(HostServices host, PcOptions options);
    // Silences the speaker if sound is still queued (however the program was left).
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    // ---- Display ----
    // The drawing operations work in the two graphics modes only and do nothing in the text
    // mode; they draw on page 0, the page shown. A colour outside 0-15 makes them do nothing;
    // coordinates are clipped to the screen (a shape partly or wholly off the screen draws its
    // visible part, or nothing).

    // Switches to the text mode (80x25 cells of 8x16), the title mode (640x350, two pages, a
    // 25x80 grid of 8x14 cells, EGA palette) or the game mode (640x480, a 30x80 grid of 8x16
    // cells, 0x00BBGGRR palette). Clears every page, gives the mode its standard palette, sets
    // the text colour to 15 on background 0 and the cursor to row 1, column 1. Traced as "mode".
    void set_screen_mode(ScreenMode mode);
    // Sets the colour an attribute (0-15) shows: in the title mode an EGA value 0-63, in the
    // game mode 65536*blue + 256*green + red with each component 0-63. An attribute or value
    // out of range, and any call in the text mode (which has no palette), are ignored. Every
    // call is traced as "palette ATTRIBUTE VALUE".
    void set_palette(int attribute, std::int32_t value);
    // Gives every attribute the mode's standard colour again.
    void reset_palette();
    // The colour of the glyphs that the print operations paint; a colour outside 0-15 is ignored.
    void set_text_colour(int foreground);
    // The same, and the background, whose meaning depends on the mode: in the title mode it is
    // a palette value for attribute 0 (as set_palette, and traced as "palette 0 VALUE"), in the
    // text mode the cells' background colour 0-15 (else ignored), and in the game mode nothing
    // (the background there is attribute 0, set with set_palette).
    void set_text_colour(int foreground, int background);
    // The current text colour (the foreground).
    int text_colour();
    // Moves the cursor to a cell; a row or column off the mode's grid (rows 1-25, or 1-30 in the
    // game mode; columns 1-80) leaves the cursor where it is.
    void locate(int row, int column);
    // The same on the cursor's row.
    void locate(int column);
    // The cursor's column, 1-80.
    int cursor_column();
    // Prints code page 437 text at the cursor, each character a whole cell: the glyph in the
    // text colour, the rest of the cell in the background (attribute 0 in the graphics modes).
    // Wrap rule: text that does not fit in the rest of its row, when the cursor is not at
    // column 1, starts on the next row; a character in column 80 moves the cursor to column 1
    // of the next row; a new row below the last one scrolls the screen up one row. With
    // `line_end` the cursor then moves to column 1 of the next row the same way. In the text
    // mode the text also goes to the console (as UTF-8, a line end as "\n").
    void print_text(std::string_view cp437, bool line_end = true);
    // Prints n in the number form: "-" or a blank for the sign, the digits, one blank, e.g.
    // " 7 " and "-12 "; then as print_text.
    void print_number(int n, bool line_end = true);
    // Prints `picture` with its first run of '#' replaced by n right-aligned in that many
    // places ("%" and the digits when n has more digits than places), with a line end; a
    // picture without '#' is printed as it is.
    void print_formatted(std::string_view picture, int n);
    // A line from (x1, y1) to (x2, y2), both ends included.
    void draw_line(int x1, int y1, int x2, int y2, int colour);
    // The outline of the rectangle with these corners, given in either order.
    void draw_box(int x1, int y1, int x2, int y2, int colour);
    // The filled rectangle with these corners, given in either order.
    void fill_box(int x1, int y1, int x2, int y2, int colour);
    // A circle of radius r around (x, y); in the title mode, whose pixels are taller than wide,
    // an ellipse with the vertical radius (187 * r + 128) div 256. A negative r does nothing;
    // radius 0 is the one pixel.
    void draw_circle(int x, int y, int r, int colour);
    // Paints `paint` over every pixel reachable from (x, y), up, down, left and right, without
    // crossing a pixel of colour `border`. Nothing happens when (x, y) is off the screen or
    // already `border`, or either colour is out of range.
    void flood_fill(int x, int y, int paint, int border);
    // Copies one page of the title mode onto the other (0 is shown, 1 is hidden). Pages other
    // than 0 and 1, the same page twice and any other mode do nothing.
    void copy_page(int from, int to);
    // Draws the store's picture (layout in picture.h) with its top left pixel at (x, y): every
    // pixel of its rectangle takes the picture's attribute, 0 included. Ends the program with
    // FatalError "Unzulässiger Funktionsaufruf" when the rectangle would leave the screen, when
    // the mode is the text mode, or when the store holds no picture (width or height 0, or
    // larger than the store).
    void put_image(int x, int y, const PictureStore& store);
    // Graphics modes: page 0 to attribute 0. Text mode: every cell a blank in the current
    // colours. The cursor goes to row 1, column 1.
    void clear_screen();

    // ---- Speaker ----
    // Frequencies in whole Hz, durations in clock ticks of 1/18.2 s. In foreground mode (the
    // start) a tone waits until the sound before it has ended, then starts, and the call
    // returns; from the first melody with "MB" on, sound is queued in a queue of 38 places and
    // a call waits only for room. No hot key runs while the speaker waits.

    // A tone; a duration of 0 or less silences at once and drops every waiting sound ("silence"
    // in the trace), a frequency of 0 or less with a duration is a pause. Traced as
    // "tone HZ TICKS START", START being when the tone is due to sound.
    void play_tone(int frequency, float duration);
    // Plays the music notation of melody.h; in foreground mode the call returns when the last
    // note has ended. Characters the notation does not know are skipped. Traced as "melody".
    void play_melody(std::string_view text);

    // ---- Clock and random numbers ----
    // Seconds since midnight in whole clock ticks (18.2 a second), 0 again at midnight.
    float timer_seconds();
    // Starts the random sequence again from `seed`; the same seed gives the same sequence.
    void randomize(float seed);
    // The next random number, uniform in [0, 1).
    float random_unit();

    // ---- Keyboard ----
    // The oldest key in the buffer of 15 (a key pressed into a full buffer is lost), or "" when
    // none waits: one code page 437 character, or "\0" and a scan code for an extended key, as
    // a PC's BIOS gives them (keyboard.h). Never waits. Each key read is traced as "key".
    KeyText read_key();
    // Makes `handler` run, between two steps, whenever the key with `scan_code` is pressed while
    // the status byte is `key_state` (Scroll Lock and Insert not counted, either Shift counting
    // as both); that press does not reach the buffer. The same state and scan code again
    // replace the handler. A handler does not run again while it runs.
    void hot_key(std::uint8_t key_state, std::uint8_t scan_code, Handler handler);
    // The BIOS keyboard status byte (bits in key_codes.h).
    std::uint8_t key_flags();
    // Sets the status byte, and with it the host keyboard's Caps, Num and Scroll Lock. Traced
    // as "locks".
    void set_key_flags(std::uint8_t flags);
    // What a tap or click on the screen means while the game waits: the first target holding
    // the point has its keys typed into the buffer, as the player would have typed them (a
    // full buffer drops the rest); a point outside every target does nothing. Replaces the
    // targets set before; a change of screen mode clears them, as it clears what they lay
    // over. Not a step of the program: it runs no hot key, traces nothing and takes no time,
    // so that play by keys is the same with or without it.
    void set_pointer_targets(std::vector<PointerTarget> targets);
    // What closing the window (or the end of a headless script) does; until set, it ends the
    // program with status 0.
    void on_close_request(Handler handler);

    // ---- Picture files ----
    // Reads the picture file `name` from the first folder of the picture path that has it into
    // `store`: its n data bytes to the store's start, the rest of the store as it was. Ends the
    // program with FatalError "Datei nicht gefunden" (no folder has it, or it cannot be read)
    // or "Falscher Dateimodus" (header cut short, n over 808, fewer than n data bytes, or a
    // picture of width or height 0 or larger than the store), each followed by the place of
    // the fault; the store is left unchanged then.
    void load_picture(const std::string& name, PictureStore& store);

    // ---- Waiting on a modern machine ----
    // The game's busy loops call idle() on each pass: the process sleeps until the next clock
    // tick or input, and due hot keys run; a pass that did nothing since the idle() before but
    // find no key in read_key() may sleep on until input comes (HostClock::wait_for_input), as
    // nothing else can end it. show_frame() presents the screen and lets one display frame
    // pass, so that animations keep a visible pace.
    void idle();
    void show_frame();

    // Silences the speaker, traces "exit STATUS" and throws ProgramEnd{status}.
    [[noreturn]] void end_program(int status);

    // For tests and hosts; the game asks through the operations above.
    const Display& display() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav
