// The installed game: `cmake --install` into a prefix (or below DESTDIR) gives a tree that
// still plays after it has been moved, started from any folder, with nothing else on the
// machine to help it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;

const std::string title_script = "wait 1\nshot title\n";

// The installed program run from `folder`, with data folders in the environment that hold nothing.
RunResult run_installed(const fs::path& prefix, const fs::path& folder, const fs::path& empty) {
    fs::create_directories(folder);
    std::ofstream(folder / "script.txt") << title_script;
    return run_shell("XDG_DATA_HOME=" + quoted(empty.string()) + " XDG_DATA_DIRS=" + quoted(empty.string()) + " " +
                         quoted((prefix / "bin/kavorimentas").string()) + " --headless --script script.txt",
                     folder);
}

std::string title_from_the_build() {
    const ScratchDir dir("install_reference");
    const BinaryRun run = run_headless(KAVORIMENTAS_BINARY, dir.path, title_script);
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    return read_file(run.shots / "title.png");
}

// Installs, moves the tree to `moved`, and plays the title from another folder.
void expect_a_moved_tree_plays(const std::string& install, const fs::path& installed, const fs::path& moved,
                               const fs::path& scratch) {
    const RunResult result = run_shell(install, scratch);
    ASSERT_EQ(result.status, 0) << install << "\n" << result.err;
    for (const char* file : {"bin/kavorimentas", "share/kavorimentas/kavo1.zvk", "share/kavorimentas/kavo2.zvk",
                             "share/man/man6/kavorimentas.6", "share/icons/hicolor/16x16/apps/kavorimentas.png",
                             "share/icons/hicolor/256x256/apps/kavorimentas.png",
                             "share/icons/hicolor/scalable/apps/kavorimentas.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(installed / file)) << file;
    }
    EXPECT_FALSE(fs::is_empty(installed / "share/applications"));
    EXPECT_FALSE(fs::is_empty(installed / "share/metainfo"));

    fs::create_directories(moved.parent_path());
    fs::rename(installed, moved);
    const fs::path elsewhere = scratch / "elsewhere", empty = scratch / "empty";
    fs::create_directories(empty);
    const RunResult good = run_installed(moved, elsewhere, empty);
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(read_file(elsewhere / "title.png"), title_from_the_build()) << "the installed game shows the title";

    // A damaged picture in the moved tree shows which folder the game reads.
    const fs::path pictures = moved / "share/kavorimentas";
    fs::resize_file(pictures / "kavo2.zvk", 5);
    const RunResult damaged = run_installed(moved, elsewhere, empty);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_TRUE(damaged.err.starts_with("Falscher Dateimodus: kavo2.zvk")) << damaged.err;
    EXPECT_NE(damaged.err.find("in " + pictures.string() + ")"), std::string::npos) << damaged.err;
}

// Named, the component of the install rules leaves the build's install_manifest.txt (the list an
// uninstall goes by) as the player's own install wrote it.
const std::string cmake_install =
    quoted(KAVORIMENTAS_CMAKE) + " --install " + quoted(KAVORIMENTAS_BUILD_DIR) + " --component Unspecified";

TEST(Install, APrefixGivenAtInstallTimeGivesATreeThatPlaysWhereverItIsMoved) {
    const ScratchDir scratch("install_prefix");
    const fs::path prefix = scratch.path / "prefix";
    expect_a_moved_tree_plays(cmake_install + " --prefix " + quoted(prefix.string()), prefix,
                              scratch.path / "moved/here", scratch.path);
}

TEST(Install, DestdirPutsThePrefixBelowItAndTheTreePlaysWhereverItIsMoved) {
    const ScratchDir scratch("install_destdir");
    const fs::path root = scratch.path / "root";
    expect_a_moved_tree_plays("DESTDIR=" + quoted(root.string()) + " " + cmake_install + " --prefix /usr", root / "usr",
                              scratch.path / "elsewhere/usr", scratch.path);
}

}  // namespace
}  // namespace kav::testing
