// The real program with a missing or short picture file: it stops at once with the message
// naming the file, before anything is shown.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;

enum class File { good, missing, short_data, short_header };

void place(const fs::path& dir, const std::string& name, File kind) {
    const std::string good = read_file(fs::path(KAVORIMENTAS_BUILD_DIR) / name);
    ASSERT_EQ(good.size(), 7U + 804U) << name;
    switch (kind) {
        case File::good: std::ofstream(dir / name, std::ios::binary) << good; break;
        case File::missing: break;
        case File::short_data: std::ofstream(dir / name, std::ios::binary) << good.substr(0, good.size() - 1); break;
        case File::short_header: std::ofstream(dir / name, std::ios::binary) << good.substr(0, 5); break;
    }
}

struct FileCase {
    File kavo1, kavo2;
    std::string message;  // how stderr begins
};

TEST(PictureFiles, MissingOrShortFileStopsTheProgramWithItsMessage) {
    const std::array<FileCase, 4> cases{{
        {File::missing, File::good, "Datei nicht gefunden: kavo1.zvk"},
        {File::short_data, File::good, "Falscher Dateimodus: kavo1.zvk"},
        {File::good, File::missing, "Datei nicht gefunden: kavo2.zvk"},
        {File::good, File::short_header, "Falscher Dateimodus: kavo2.zvk"},
    }};
    int number = 0;
    for (const FileCase& c : cases) {
        // A copy of the program in a tree of its own, without a data folder of its build and with
        // empty data folders in the environment: it sees no pictures but these, whatever is
        // installed on the machine.
        const ScratchDir scratch("screens_pictures_" + std::to_string(++number));
        const fs::path& dir = scratch.path;
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "empty");
        fs::copy_file(KAVORIMENTAS_BINARY_WITHOUT_DATA_DIR, dir / "bin/kavorimentas");
        place(dir, "kavo1.zvk", c.kavo1);
        place(dir, "kavo2.zvk", c.kavo2);
        std::ofstream(dir / "script.txt") << "wait 5\npress enter\nwait 5\n";
        const std::string empty = quoted((dir / "empty").string());
        const RunResult run = run_shell("XDG_DATA_HOME=" + empty + " XDG_DATA_DIRS=" + empty +
                                            " bin/kavorimentas --headless --script script.txt --trace trace.txt",
                                        dir);
        const std::string trace = read_file(dir / "trace.txt");
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0U) << run.err;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(trace.find("mode "), std::string::npos) << "nothing is shown before: " << c.message;
    }
}

// The message of a missing picture names every folder searched, in the order searched.
TEST(PictureFiles, TheMessageOfAMissingPictureListsTheFoldersSearched) {
    const ScratchDir scratch("screens_pictures_folders");
    const fs::path& dir = scratch.path;
    fs::create_directories(dir / "bin");
    fs::copy_file(KAVORIMENTAS_BINARY_WITHOUT_DATA_DIR, dir / "bin/kavorimentas");
    std::ofstream(dir / "script.txt") << "wait 1\n";
    const std::string base = dir.string();
    const RunResult run = run_shell("XDG_DATA_HOME=" + quoted(base + "/home") + " XDG_DATA_DIRS=" +
                                        quoted(base + "/one:" + base + "/two") +
                                        " bin/kavorimentas --headless --script script.txt",
                                    dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Datei nicht gefunden: kavo1.zvk (gesucht in: ., " + base + "/bin, " + base +
                           "/share/games/kavorimentas, " + base + "/share/kavorimentas, " + base +
                           "/home/kavorimentas, " + base + "/one/kavorimentas, " + base + "/two/kavorimentas)\n");
}

}  // namespace
}  // namespace kav::testing
