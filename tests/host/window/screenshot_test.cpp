// The window's screen shots: where they go (the dirs file read without a shell), the names that
// never replace a file, and the same bytes as a headless shot.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/headless/headless_host.h"
#include "host/files/screenshot_folder.h"
#include "host/window/window_screenshot.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "support/glyph_reading.h"
#include "support/process.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// The parser gets the file's text and the home folder as arguments, so these cases need no file on
// disk and do not depend on who runs the test.
TEST(ScreenshotFolder, ReadsThePicturesFolderFromTheDirsFileWithoutAShell) {
    struct Case {
        std::string text;
        std::optional<std::string> folder;
    };
    // Of two good lines the later one wins ("/home/anna/b"), but a refused later line leaves the
    // earlier value standing ("/home/anna/a"). Only a whole $HOME at the start is replaced:
    // $HOMEPAGE and a further $USER refuse the line. The value must be absolute and in closed
    // double quotes, with at most a comment after it. The NUL case passes its length, 28, because
    // a string built from the bare literal would stop at the NUL.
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
        {std::string("XDG_PICTURES_DIR=\"/srv/a\0b\"\n", 28), std::nullopt},  // no file name holds a NUL
    };
    for (const Case& c : cases) {
        const std::optional<fs::path> folder = pictures_dir_from_user_dirs(c.text, "/home/anna");
        // Compared as optional strings, so that "no folder" stays distinct from an empty path.
        EXPECT_EQ(folder ? std::optional<std::string>(folder->string()) : std::nullopt, c.folder) << c.text;
    }
}

TEST(ScreenshotFolder, FallsBackToPicturesInHomeThenTheCurrentFolder) {
    testing::ScratchDir dir("screenshot_folder");
    const std::string home = dir.path.string();
    // Must come before .config is made below. The expected folder does not exist either: only its
    // name is worked out.
    EXPECT_EQ(screenshot_folder(home.c_str(), nullptr), dir.path / "Pictures") << "no dirs file";
    fs::create_directories(dir.path / ".config");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call reads it.
    std::ofstream(dir.path / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(screenshot_folder(home.c_str(), nullptr), dir.path / "Fotos");
    EXPECT_EQ(screenshot_folder(home.c_str(), "relative/config"), dir.path / "Fotos") << "a relative one is ignored";
    fs::create_directories(dir.path / "other");
    std::ofstream(dir.path / "other" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/elsewhere\"\n";
    // The file under .config still says Fotos, so this also shows that an absolute config folder
    // goes before the one in home.
    EXPECT_EQ(screenshot_folder(home.c_str(), (dir.path / "other").c_str()), fs::path("/elsewhere"));
    EXPECT_EQ(screenshot_folder(nullptr, nullptr), fs::path("."));
    EXPECT_EQ(screenshot_folder("", nullptr), fs::path("."));
}

// A dirs file that is no plain file (a folder, a FIFO that nobody writes, a link to an endless
// device) counts as none, at once and with a note; a huge one is read no further than its start.
TEST(ScreenshotFolder, ADirsFileThatIsNoPlainFileCountsAsNoneWithANote) {
    testing::ScratchDir dir("screenshot_folder_odd");
    const std::string home = dir.path.string();
    const fs::path config = dir.path / "config";
    const fs::path file = config / "user-dirs.dirs";
    // Each entry puts its odd file in place only when called, once the loop has emptied the
    // folder. Opening the FIFO to read in the plain way would block, and reading /dev/zero to its
    // end would never finish, so a wrong step here hangs the test.
    const std::vector<std::function<void()>> odd_files = {
        [&] { fs::create_directories(file); },
        [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
        [&] { fs::create_symlink("/dev/zero", file); },
    };
    for (std::size_t i = 0; i < odd_files.size(); ++i) {
        // Clears the previous round's entry, whose name would make mkfifo or the link fail. Of a
        // link, only the link itself is removed.
        fs::remove_all(config);
        fs::create_directories(config);
        odd_files[i]();
        std::string note;
        EXPECT_EQ(screenshot_folder(home.c_str(), config.c_str(), &note), dir.path / "Pictures") << i;
        EXPECT_NE(note.find("user-dirs.dirs is not a readable plain file"), std::string::npos) << i << ": " << note;
    }
    fs::remove_all(config);
    fs::create_directories(config);
    // The second setting stands over a million bytes in. As the last good line wins, reading
    // everything would give "/late"; "/first" shows that reading stopped before it.
    std::ofstream(file) << "XDG_PICTURES_DIR=\"/first\"\n" << std::string(1'000'000, '#') << "\nXDG_PICTURES_DIR=\"/late\"\n";
    std::string note;
    EXPECT_EQ(screenshot_folder(home.c_str(), config.c_str(), &note), fs::path("/first"));
    EXPECT_EQ(note, "");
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
    struct NoInput : HostInput {
        void key_pressed(const KeyEvent&) override {}
        void pointer_pressed(int, int) override {}
        void close_requested() override {}
    } input;
    headless.services().screen.attach_display(display);
    headless.attach_input(input);
    // Writes headless.png into shots_dir, the reference for the byte comparison below.
    headless.take_shot("headless");

    // Neither level exists yet, so saving has to make both.
    const fs::path folder = dir.path / "made" / "for shots";
    // This is 14 November 2023, 22:13:20 UTC, already the 15th in zones further east. The name
    // check below therefore stops at "2023111", which holds for both days.
    const std::time_t when = 1'700'000'000;
    const fs::path first = save_screenshot(display, folder, when);
    // The same time gives the same base name, which is now taken, so the shot gets "-2".
    const fs::path second = save_screenshot(display, folder, when);
    EXPECT_EQ(first.parent_path(), folder);
    EXPECT_TRUE(first.filename().string().starts_with("kavorimentas-2023111")) << first;
    EXPECT_EQ(second.filename().string(), first.stem().string() + "-2.png");
    EXPECT_EQ(read_file(first), read_file(dir.path / "headless.png"));
    EXPECT_EQ(read_file(second), read_file(first));

    // A file in the folder's place: the reason, and nothing written.
    std::ofstream(dir.path / "taken") << "not a folder";
    try {
        save_screenshot(display, dir.path / "taken", when);
        ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
        EXPECT_NE(std::string(error.what()).find("kavorimentas: no screen shot: cannot make the folder"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(read_file(dir.path / "taken"), "not a folder");
    // A pictures folder the desktop names with control codes in it is told printably.
    try {
        // The path runs through "taken", still a plain file, so making the folder fails and the
        // message has to quote the name. Escape must appear as \x1B and carriage return as \x0D,
        // spelled out in visible characters.
        save_screenshot(display, dir.path / "taken" / "\x1B[2J\rEVIL", when);
        ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("/taken/\\x1B[2J\\x0DEVIL"), std::string::npos) << message;
        EXPECT_EQ(message.find_first_of("\x1B\r\n"), std::string::npos);
    }

    // A link planted under the next name leads nowhere the shot goes; the names go on past a
    // thousand taken ones, as many as it takes.
    const fs::path crowded = dir.path / "crowded";
    fs::create_directories(crowded);
    // The same time is used again below, so this stem is the name the next shot tries first,
    // whatever the time zone.
    const std::string stem = first.stem().string();
    std::ofstream(dir.path / "victim") << "keep me";
    std::ofstream(crowded / (stem + ".png")) << "taken";
    // The link's target exists, so opening this name for writing in the plain way would overwrite
    // the victim file.
    fs::create_symlink(dir.path / "victim", crowded / (stem + "-2.png"));
    // With the plain name and the link at "-2", names up to "-1200" are now taken, so the first
    // free one is "-1201".
    for (int n = 3; n <= 1200; ++n) std::ofstream(crowded / (stem + "-" + std::to_string(n) + ".png")) << "taken";
    const fs::path next = save_screenshot(display, crowded, when);
    EXPECT_EQ(next.filename().string(), stem + "-1201.png");
    EXPECT_EQ(read_file(next), read_file(first));
    EXPECT_EQ(read_file(dir.path / "victim"), "keep me");
}

}  // namespace
}  // namespace kav
