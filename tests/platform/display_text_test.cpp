/*
 * Prints text and numbers on a Display and checks the cells, the cursor and the returned string.
 * Rows and columns count from 1, with 80 columns of 8 pixels; a row is 14 pixels high in the title
 * mode and 16 in the game and text modes. Printing moves the cursor, wraps and scrolls, and in
 * text mode also returns the text as UTF-8 for the console. The patterned 'H' lets pixel checks
 * tell glyph from background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page_437.h"
#include "platform/display.h"
#include "display_fixture.h"

namespace kav {
namespace {

using testing::in_pattern_glyph;
using testing::pattern_fonts;

Display screen(ScreenMode mode) {
    Display display{pattern_fonts()};
    display.set_screen_mode(mode);
    return display;
}

TEST(DisplayText, PrintingPaintsTheWholeCellAndABlankErasesIt) {
    struct Case {
        ScreenMode mode;
        int cell_height;
    };
    for (const Case c : {Case{ScreenMode::game, 16}, Case{ScreenMode::title, 14}}) {
        Display display = screen(c.mode);
        // The ground gets attribute 3 so that a 0 found later proves the cell background was
        // painted, not just left alone.
        display.fill_box(0, 0, 100, 100, 3);
        display.set_text_colour(14);
        display.locate(2, 3);
        display.print_text("H", false);
        // Column 3 starts at pixel (3 - 1) * 8 = 16, and row 2 starts one cell height down.
        const int left = 16;
        const int top = c.cell_height;
        for (int y = 0; y < c.cell_height; ++y) {
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(display.pixel(left + x, top + y), in_pattern_glyph(x, y) ? 14 : 0) << x << "," << y;
            }
        }
        EXPECT_EQ(display.pixel(left - 1, top), 3) << "the cell to the left is untouched";
        EXPECT_EQ(display.pixel(left, top + c.cell_height), 3) << "the cell below is untouched";
        // Printing moved the cursor on, so it must be set back for the blank to land on the same
        // cell.
        display.locate(2, 3);
        display.print_text(" ", false);
        for (int y = 0; y < c.cell_height; ++y) {
            for (int x = 0; x < 8; ++x) ASSERT_EQ(display.pixel(left + x, top + y), 0);
        }
    }
}

TEST(DisplayText, WrapRuleAndLineEnd) {
    struct Case {
        const char* what;
        int column;
        std::size_t length;
        bool line_end;
        int first_row, first_column;  // where the first character lands
        int end_row, end_column;      // the cursor afterwards
    };
    // Text that would run past column 80 starts on the next row: 8 characters from column 75 would
    // need column 82, while from column 73 they end exactly in 80 and the cursor goes to the next
    // row. Text longer than a row is split: 100 characters from column 1 leave 20 for the second
    // row, hence column 21.
    const std::vector<Case> cases = {
        {"fits the rest of the row", 70, 5, false, 10, 70, 10, 75},
        {"does not fit: starts on the next row", 75, 8, false, 11, 1, 11, 9},
        {"ends in column 80", 73, 8, false, 10, 73, 11, 1},
        {"longer than a row from column 1", 1, 100, false, 10, 1, 11, 21},
        {"line end", 5, 2, true, 10, 5, 11, 1},
        {"empty text with line end", 79, 0, true, 10, 79, 11, 1},
    };
    for (const Case& c : cases) {
        Display display = screen(ScreenMode::text);
        display.locate(10, c.column);
        display.print_text(std::string(c.length, 'H'), c.line_end);
        EXPECT_EQ(display.cursor_row(), c.end_row) << c.what;
        EXPECT_EQ(display.cursor_column(), c.end_column) << c.what;
        if (c.length > 0) {
            EXPECT_EQ(display.text_char(c.first_row, c.first_column), 'H') << c.what;
            // The cell before column 1 is column 80 of the row above. It must be blank, which
            // shows that a wrapped text left no part of itself behind.
            const int before_row = c.first_column == 1 ? c.first_row - 1 : c.first_row;
            const int before_column = c.first_column == 1 ? 80 : c.first_column - 1;
            EXPECT_EQ(display.text_char(before_row, before_column), ' ') << c.what;
        }
    }
}

TEST(DisplayText, LocateOfOneColumnKeepsTheRowAndBadPositionsAreIgnored) {
    Display display = screen(ScreenMode::game);
    display.locate(30, 60);
    display.locate(7);
    EXPECT_EQ(display.cursor_row(), 30);
    EXPECT_EQ(display.cursor_column(), 7);
    // Each pair is just outside the 30 rows or 80 columns of the game mode. A pair with one good
    // half is refused whole, so neither row nor column moves.
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 1}, {31, 1}, {1, 0}, {1, 81}}) {
        display.locate(row, column);
        EXPECT_EQ(display.cursor_row(), 30);
        EXPECT_EQ(display.cursor_column(), 7);
    }
}

TEST(DisplayText, PrintingPastTheLastRowScrollsUpOneCell) {
    Display game = screen(ScreenMode::game);
    game.locate(30, 1);
    game.print_text("H", true);
    EXPECT_EQ(game.cursor_row(), 30);
    EXPECT_EQ(game.cursor_column(), 1);
    // Row 29 starts at pixel 28 * 16 = 448, and the glyph's top row has its left half set, so
    // column 0 is lit.
    EXPECT_EQ(game.pixel(0, 29 * 16 - 16), 15) << "the glyph moved up one cell";
    EXPECT_EQ(game.pixel(0, 29 * 16), 0) << "the new row is blank";

    Display text = screen(ScreenMode::text);
    text.locate(25, 80);
    // Filling the last cell is enough to scroll, even without a line end, because the cursor moves
    // on at once.
    text.print_text("H", false);
    EXPECT_EQ(text.text_char(24, 80), 'H');
    EXPECT_EQ(text.text_char(25, 80), ' ');
    EXPECT_EQ(text.cursor_row(), 25);
}

TEST(DisplayText, NumbersAndFormattedNumbers) {
    struct Case {
        int n;
        const char* number;
        const char* picture;
        const char* formatted;
    };
    // A plain number has a blank or a minus in front and a blank behind. In a picture each '#'
    // holds one character, and a number that needs more is printed in full after a '%': -3 takes
    // two places where "#." has one. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int.
    const std::vector<Case> cases = {
        {5, " 5 ", "#.", "5.\n"},      {-3, "-3 ", "#.", "%-3.\n"},  {0, " 0 ", "#.", "0.\n"},
        {10, " 10 ", "#.", "%10.\n"},  {7, " 7 ", "##.", " 7.\n"},   {-2147483647 - 1, "-2147483648 ", "#.", "%-2147483648.\n"},
    };
    for (const Case& c : cases) {
        Display display = screen(ScreenMode::text);
        EXPECT_EQ(display.print_number(c.n, false), c.number);
        EXPECT_EQ(display.print_formatted(c.picture, c.n), c.formatted);
    }
    Display display = screen(ScreenMode::game);
    display.locate(6, 61);
    display.print_number(9, true);
    EXPECT_EQ(display.cursor_row(), 7);
    display.locate(6, 79);
    // " 9 " takes three columns and only 79 and 80 are left, so it fills columns 1 to 3 of row 7.
    display.print_number(9, false);
    EXPECT_EQ(display.cursor_row(), 7) << "a number that does not fit starts on the next row";
    EXPECT_EQ(display.cursor_column(), 4);
}

TEST(DisplayText, TextModeEchoesUtf8AndGraphicsModesDoNot) {
    const std::string utf8 = "Grüße ◄─ »Ä«";
    Display text = screen(ScreenMode::text);
    EXPECT_EQ(text.print_text(to_cp437(utf8), true), utf8 + "\n");
    // Columns count converted characters, not UTF-8 bytes: 'ü' is the third cell although it takes
    // two bytes in the source string.
    EXPECT_EQ(text.text_char(1, 3), 0x81);
    EXPECT_EQ(text.text_char(1, 7), 17);
    // Four characters from column 78 would reach 81, so the returned text begins with the line
    // break.
    text.locate(1, 78);
    EXPECT_EQ(text.print_text("HHHH", false), "\nHHHH") << "the wrap shows on the console too";
    for (const ScreenMode mode : {ScreenMode::title, ScreenMode::game}) {
        Display display = screen(mode);
        EXPECT_EQ(display.print_text(to_cp437(utf8), true), "");
        EXPECT_EQ(display.print_number(3, true), "");
    }
}

TEST(DisplayText, TextModeCellsKeepTheirColours) {
    Display display = screen(ScreenMode::text);
    display.set_text_colour(14, 1);
    display.print_text("H ", false);
    // Colours set now apply to later cells only; the two cells already printed must stay yellow on
    // blue.
    display.set_text_colour(7, 0);
    display.print_text(" ", false);
    std::vector<std::uint32_t> rgb;
    display.render(rgb);
    ASSERT_EQ(rgb.size(), 640u * 400u);
    EXPECT_EQ(rgb[0], 0xFFFF55u) << "glyph pixel in yellow";
    EXPECT_EQ(rgb[4], 0x0000AAu) << "rest of the cell in blue";
    // Cells are 8 pixels wide, so index 8 + 3 lies in the second cell and 16 + 3 in the third,
    // printed on black.
    EXPECT_EQ(rgb[8 + 3], 0x0000AAu) << "a blank shows its background";
    EXPECT_EQ(rgb[16 + 3], 0x000000u);
    display.clear_screen();
    display.render(rgb);
    EXPECT_EQ(rgb[4], 0x000000u) << "cleared to the current background";
    EXPECT_EQ(display.cursor_row(), 1);
}

}  // namespace
}  // namespace kav
