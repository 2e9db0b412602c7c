// The order in which the pictures are looked for, from the places of one program run.

#include "host/files/data_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kav {
namespace {

using Folders = std::vector<std::filesystem::path>;

// One run's places and the exact folder list expected from them. The places are filled by
// position: program folder, XDG_DATA_HOME, XDG_DATA_DIRS, home, build's data folder.
struct OrderCase {
    std::string what;
    DataPlaces places;
    Folders folders;
};

// A program in /usr/games also yields its sibling /usr/share, first with games/ and then without.
// The /usr/share/ entry of the data folders then adds nothing, because a folder keeps its earliest
// position and a trailing slash does not make it a new one.
TEST(DataPaths, PicturesAreLookedForHereThenBesideTheProgramThenInTheDataFolders) {
    const std::vector<OrderCase> cases{
        {"a build folder, defaults of the base directory rules",
         {"/home/ann/kavo/build", "", "", "/home/ann", "/usr/local/share/kavorimentas"},
         {".", "/home/ann/kavo/build", "/home/ann/kavo/share/games/kavorimentas", "/home/ann/kavo/share/kavorimentas",
          "/home/ann/.local/share/kavorimentas", "/usr/local/share/kavorimentas", "/usr/share/kavorimentas"}},
        {"the Debian package: games layout, folders named once",
         {"/usr/games", "/home/ann/data", "/usr/share/gnome:/usr/local/share/:/usr/share/", "/home/ann",
          "/usr/share/games/kavorimentas"},
         {".", "/usr/games", "/usr/share/games/kavorimentas", "/usr/share/kavorimentas", "/home/ann/data/kavorimentas",
          "/usr/share/gnome/kavorimentas", "/usr/local/share/kavorimentas"}},
        {"relative and empty entries are ignored, a relative XDG_DATA_HOME means its default",
         {"/opt/k/bin", "data", "::relative:/srv/share", "/root", "/opt/k/share/kavorimentas/"},
         {".", "/opt/k/bin", "/opt/k/share/games/kavorimentas", "/opt/k/share/kavorimentas",
          "/root/.local/share/kavorimentas", "/srv/share/kavorimentas"}},
        {"nothing known of the program, no home, no build folder",
         {"", "", "/usr/share", "", ""},
         {".", "/usr/share/kavorimentas"}},
    };
    // Comparing whole vectors checks order and length too, so a repeated folder fails. Paths
    // compare element by element, so a result with a trailing slash would also differ.
    for (const OrderCase& c : cases) EXPECT_EQ(picture_folders(c.places), c.folders) << c.what;
}

}  // namespace
}  // namespace kav
