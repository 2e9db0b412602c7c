// The window's screen shots: where they go (the dirs file read without a shell), the names that
// never replace a file, and the same bytes as a headless shot.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/headless/headless_host.h"
#include "host/window/screenshot_folder.h"
#include "host/window/window_screenshot.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "support/glyph_reading.h"
#include "support/process.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// Feeds the file's text straight to the parser with a fixed home, so neither the disk nor the
// environment of the test run matters.
TEST(ScreenshotFolder, ReadsThePicturesFolderFromTheDirsFileWithoutAShell) {
    struct Case {
        std::string text;
        std::optional<std::string> folder;
    };
    // The last usable line wins: a then b gives b, but a followed by a command substitution keeps
    // a. A value counts only when it is closed in double quotes and starts with / or with $HOME as
    // a whole word, so $HOMEPAGE is not taken for $HOME plus PAGE. Other dollar signs, backticks
    // or text after the closing quote, comments aside, make the line unusable.
    const std::vector<Case> cases = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/anna/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/pics\"  # mine\n", "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/anna/My \"Pics\""},
        {"XDG_PICTURES_DIR=\"$HOME\"", "/home/anna"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/anna/b"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", "/home/anna/a"},
        {"XDG_PICTURES_DIR=\"`id`/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/$USER\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/open\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/x\"; rm -rf /\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<fs::path> folder = pictures_dir_from_user_dirs(c.text, "/home/anna");
        // Turned into an optional string so that a missing folder and a found one go through the
        // same comparison.
        EXPECT_EQ(folder ? std::optional<std::string>(folder->string()) : std::nullopt, c.folder) << c.text;
    }
}

// The steps build on each other: each adds a file to the same scratch home, so their order
// matters.
TEST(ScreenshotFolder, FallsBackToPicturesInHomeThenTheCurrentFolder) {
    testing::ScratchDir dir("screenshot_folder");
    const std::string home = dir.path.string();
    // Pictures is returned although the test never creates it; finding the folder does not depend
    // on its existing.
    EXPECT_EQ(screenshot_folder(home.c_str(), nullptr), dir.path / "Pictures") << "no dirs file";
    fs::create_directories(dir.path / ".config");
    std::ofstream(dir.path / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(screenshot_folder(home.c_str(), nullptr), dir.path / "Fotos");
    EXPECT_EQ(screenshot_folder(home.c_str(), "relative/config"), dir.path / "Fotos") << "a relative one is ignored";
    fs::create_directories(dir.path / "other");
    std::ofstream(dir.path / "other" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/elsewhere\"\n";
    // An absolute config folder takes precedence over .config in home, whose file still names
    // Fotos at this point.
    EXPECT_EQ(screenshot_folder(home.c_str(), (dir.path / "other").c_str()), fs::path("/elsewhere"));
    EXPECT_EQ(screenshot_folder(nullptr, nullptr), fs::path("."));
    // An empty home counts as none, just like a null one.
    EXPECT_EQ(screenshot_folder("", nullptr), fs::path("."));
}

TEST(WindowScreenshot, SameBytesAsAHeadlessShotUnderANameOfItsOwn) {
    testing::ScratchDir dir("window_screenshot");
    Display display(testing::system_fonts());
    display.set_screen_mode(ScreenMode::game);
    display.draw_circle(200, 200, 30, 10);
    std::istringstream no_script;
    HeadlessOptions options;
    options.shots_dir = dir.path;
    HeadlessHost headless(no_script, options);
    // attach needs a receiver for input; this one ignores everything, as only the picture matters
    // here.
    struct NoInput : HostInput {
        void key_pressed(const KeyEvent&) override {}
        void pointer_pressed(int, int) override {}
        void close_requested() override {}
    } input;
    headless.attach(input, display);
    headless.take_shot("headless");

    // Neither level exists yet, so saving has to create both, and the space checks that the path
    // is taken literally.
    const fs::path folder = dir.path / "made" / "for shots";
    const std::time_t when = 1'700'000'000;
    const fs::path first = save_screenshot(display, folder, when);
    // The same time gives the same base name, which forces the second shot to find a free one.
    const fs::path second = save_screenshot(display, folder, when);
    EXPECT_EQ(first.parent_path(), folder);
    // The time is 14 November 2023, 22:13:20 UTC. The prefix stops before the last digit of the
    // day, because in time zones east of UTC it can already be the 15th.
    EXPECT_TRUE(first.filename().string().starts_with("kavorimentas-2023111")) << first;
    EXPECT_EQ(second.filename().string(), first.stem().string() + "-2.png");
    // The display has not changed since the headless shot, so any differing byte comes from the
    // way the file is written.
    EXPECT_EQ(read_file(first), read_file(dir.path / "headless.png"));
    EXPECT_EQ(read_file(second), read_file(first));

    // A file in the folder's place: the reason, and nothing written.
    std::ofstream(dir.path / "taken") << "not a folder";
    try {
        save_screenshot(display, dir.path / "taken", when);
        // Reached only if saving did not throw; it records a failure without throwing, so the
        // handler below is not entered.
        ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
        // Only the fixed start of the message is searched for, leaving the rest of its wording
        // open.
        EXPECT_NE(std::string(error.what()).find("kavorimentas: no screen shot: cannot make the folder"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(read_file(dir.path / "taken"), "not a folder");
}

}  // namespace
}  // namespace kav
