// The files service's contract (files/output_files.h, files/shot_name.h), one table of cases
// written against the service alone, never a platform's calls: each build runs it on the files
// backend it has (posix_native_file.cpp here, win32_native_file.cpp in the Windows build), and
// a backend added later gets it the same way. The names a recording or a script may give a
// shot, and the outputs that would destroy an input or each other.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/files/output_files.h"
#include "host/files/shot_name.h"

namespace kav {
namespace {

struct NameCase {
    const char* name;
    bool safe;
};

const NameCase names[] = {
    {"title", true},
    {"final", true},
    {"Spiel 1.png", true},
    {"", false},
    {".", false},
    {"..", false},
    {".hidden", false},
    {"../outside", false},
    {"folder/inside", false},
    {"/absolute", false},
};

class ShotNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShotNames, OnlyANameInTheShotsFolderIsSafe) {
    const NameCase& c = GetParam();
    EXPECT_EQ(is_safe_shot_name(c.name), c.safe) << "'" << c.name << "'";
    if (c.safe) {
        const std::string file = shot_file_name(c.name);
        EXPECT_TRUE(file.ends_with(".png")) << file;
        EXPECT_EQ(std::filesystem::path(file).filename().string(), file) << "stays in the folder";
    }
}

INSTANTIATE_TEST_SUITE_P(FilesContract, ShotNames, ::testing::ValuesIn(names));

// A run's files in a scratch folder: an input, and what the case makes before the outputs.
struct Scratch {
    std::filesystem::path dir;
    std::filesystem::path input;
};

struct ClashCase {
    const char* name;
    // Makes what the case needs in the folder and gives the outputs, in order.
    std::function<std::vector<std::filesystem::path>(const Scratch&)> outputs;
    bool clash;
};

const ClashCase clashes[] = {
    {"the input itself", [](const Scratch& s) { return std::vector{s.input}; }, true},
    {"the input by another way to it",
     [](const Scratch& s) { return std::vector{s.dir / "sub" / ".." / "script.txt"}; }, true},
    {"a link to the input",
     [](const Scratch& s) {
         std::filesystem::create_symlink(s.input, s.dir / "link");
         return std::vector{s.dir / "link"};
     },
     true},
    {"another name of the input",
     [](const Scratch& s) {
         std::filesystem::create_hard_link(s.input, s.dir / "hard");
         return std::vector{s.dir / "hard"};
     },
     true},
    {"one new file twice", [](const Scratch& s) { return std::vector{s.dir / "out", s.dir / "out"}; }, true},
    {"a dangling link to another output",
     [](const Scratch& s) {
         std::filesystem::create_symlink(s.dir / "new", s.dir / "dangling");
         return std::vector{s.dir / "new", s.dir / "dangling"};
     },
     true},
    {"a device twice", [](const Scratch&) { return std::vector<std::filesystem::path>{"/dev/null", "/dev/null"}; },
     false},
    {"files of their own", [](const Scratch& s) { return std::vector{s.dir / "trace", s.dir / "sound.wav"}; }, false},
};

class OutputClashes : public ::testing::TestWithParam<ClashCase> {
protected:
    void SetUp() override {
        scratch_.dir = std::filesystem::path(::testing::TempDir()) / ("files_contract_" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch_.dir);
        std::filesystem::create_directories(scratch_.dir / "sub");
        scratch_.input = scratch_.dir / "script.txt";
        std::ofstream(scratch_.input) << "wait 1\n";
    }
    void TearDown() override { std::filesystem::remove_all(scratch_.dir); }

    Scratch scratch_;
};

TEST_P(OutputClashes, AnOutputThatWouldDestroyAnInputOrAnotherIsRefused) {
    const ClashCase& c = GetParam();
    RunFiles files;
    files.add_input("the script", scratch_.input);
    bool refused = false;
    try {
        for (const std::filesystem::path& output : c.outputs(scratch_)) files.add_output("--trace", output);
    } catch (const OutputClash&) {
        refused = true;
    }
    EXPECT_EQ(refused, c.clash) << c.name;
    EXPECT_TRUE(std::filesystem::exists(scratch_.input)) << c.name << ": the input is untouched";
}

INSTANTIATE_TEST_SUITE_P(FilesContract, OutputClashes, ::testing::ValuesIn(clashes));

}  // namespace
}  // namespace kav
