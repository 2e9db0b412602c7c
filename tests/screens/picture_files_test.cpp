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
        // The program also looks beside itself, so it runs as a copy in a folder of its own.
        const ScratchDir scratch("screens_pictures_" + std::to_string(++number));
        const fs::path& dir = scratch.path;
        fs::copy_file(KAVORIMENTAS_BINARY, dir / "kavorimentas");
        place(dir, "kavo1.zvk", c.kavo1);
        place(dir, "kavo2.zvk", c.kavo2);
        const BinaryRun run = run_headless(dir / "kavorimentas", dir, "wait 5\npress enter\nwait 5\n");
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.stderr_text.rfind(c.message, 0), 0U) << run.stderr_text;
        EXPECT_EQ(run.stdout_text, "") << c.message;
        EXPECT_EQ(run.trace.find("mode "), std::string::npos) << "nothing is shown before: " << c.message;
    }
}

}  // namespace
}  // namespace kav::testing
