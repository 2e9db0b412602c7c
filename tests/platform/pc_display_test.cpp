// What Pc adds to the screen model: trace lines, the host's notice of a changed picture, the
// console echo of the text mode, and hot keys before every drawing step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual_host.h"
#include "platform/pc.h"

namespace kav {
namespace {

using namespace testing::keys;
using testing::ManualHost;

class PcDisplay : public ::testing::Test {
protected:
    ManualHost host;
    Pc pc{host.services(), PcOptions{}};
};

TEST_F(PcDisplay, TracesModesAndPalettes) {
    pc.set_screen_mode(ScreenMode::title);
    pc.set_text_colour(14, 1);  // the title mode's background is palette entry 0
    pc.set_screen_mode(ScreenMode::game);
    pc.set_palette(0, 15);
    pc.set_text_colour(7, 4);   // no background in the game mode
    pc.reset_palette();
    pc.set_screen_mode(ScreenMode::text);
    EXPECT_EQ(host.trace_lines,
              (std::vector<std::string>{"mode title", "palette 0 1", "mode game", "palette 0 15", "mode text"}));
}

TEST_F(PcDisplay, TellsTheHostWhenThePictureChanged) {
    pc.set_screen_mode(ScreenMode::game);
    const int after_mode = host.screen_changes;
    EXPECT_GE(after_mode, 1);
    pc.fill_box(10, 10, 20, 20, 4);
    EXPECT_EQ(host.screen_changes, after_mode + 1);
    pc.locate(5, 5);
    EXPECT_EQ(pc.cursor_column(), 5);
    EXPECT_EQ(host.screen_changes, after_mode + 1) << "moving the cursor changes no pixel";
}

TEST_F(PcDisplay, TextModeOutputGoesToTheConsole) {
    pc.set_screen_mode(ScreenMode::game);
    pc.print_text("im Spiel");
    EXPECT_EQ(host.console, "");
    pc.set_screen_mode(ScreenMode::text);
    pc.print_text("");
    pc.print_text("Unsere aktuelle Freeware");
    pc.print_text("ab", false);
    pc.print_number(7);
    EXPECT_EQ(host.console, "\nUnsere aktuelle Freeware\nab 7 \n");
}

TEST_F(PcDisplay, AHandlerRunsBeforeTheDrawingStep) {
    pc.set_screen_mode(ScreenMode::game);
    pc.hot_key(0x08, 0x1F, [this] { pc.fill_box(0, 0, 0, 0, 9); });
    host.press(alt_s);
    pc.fill_box(0, 0, 0, 0, 2);
    EXPECT_EQ(pc.display().pixel(0, 0), 2) << "the handler's drawing came first";
}

}  // namespace
}  // namespace kav
