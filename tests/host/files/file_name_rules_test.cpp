// The file-name rules as a contract: one table of hostile shot names (hostile_file_names.txt),
// which the Windows build meets under Wine (tools/test-windows.sh) by the same replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/files/file_name_rules.h"
#include "host/files/printable.h"
#include "host/files/shot_name.h"
#include "platform/errors.h"
#include "support/fuzz_seeds.h"
#include "support/process.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using testing::quoted;
using testing::read_file;
using testing::run_shell;

// One table row after unescaping; on_linux is the verdict both tests hold the program to.
struct NameCase {
    std::string name;
    bool on_linux = false;
};

// \\ and \xNN as in the table.
std::string unescaped(const std::string& text) {
    std::string name;
    // Escapes let a name hold bytes the table cannot carry, such as a blank, which would end the
    // word: a\x20b becomes "a b". A backslash that starts neither form is kept as it is.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            name += '\\';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            name += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            // With the loop's own step this passes the four characters of \xNN; the bound above
            // ensures both digits exist.
            i += 3;
        } else {
            name += text[i];
        }
    }
    return name;
}

std::vector<NameCase> hostile_names() {
    std::ifstream table(fs::path(KAVORIMENTAS_SOURCE_DIR) / "tests/host/files/hostile_file_names.txt");
    std::vector<NameCase> cases;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string linux_verdict, windows_verdict, name;
        // The Windows verdict is read only to get past its column. Reading by words means a raw
        // blank would cut the name short.
        words >> linux_verdict >> windows_verdict >> name;
        cases.push_back({unescaped(name), linux_verdict == "ok"});
    }
    return cases;
}

// The title recording with the player's shot NAME early in it.
std::string recording_with_shot(const std::string& name) {
    const std::string base = read_file(fs::path(KAVORIMENTAS_SOURCE_DIR) / "tests/fuzz/corpus/replay/title.rec");
    // The 9 is the length of the searched text, both newlines included, so the shot becomes a line
    // of its own right after that poll. The recording must contain this entry.
    const std::size_t at = base.find("\npoll 53\n") + 9;
    return base.substr(0, at) + "shot " + name + "\n" + base.substr(at);
}

TEST(FileNameRules, EveryHostileNameOfTheTableAsThisSystemTakesIt) {
    const std::vector<NameCase> cases = hostile_names();
    // A table that cannot be opened gives an empty list, which would otherwise pass without
    // checking a single name.
    ASSERT_GT(cases.size(), 30u);
    for (const NameCase& c : cases) {
        EXPECT_EQ(is_safe_shot_name(c.name), c.on_linux) << printable(c.name);
        if (!c.on_linux) {
            EXPECT_THROW(shot_file("shots", c.name), FatalError) << printable(c.name);
            continue;
        }
        const fs::path file = shot_file("shots", c.name);
        // Parent and file name are checked separately, so a name that added a folder level or
        // climbed out of shots would show.
        EXPECT_EQ(file.parent_path(), "shots") << printable(c.name);
        EXPECT_EQ(file.filename(), shot_file_name(c.name)) << printable(c.name);
    }
}

// The replay itself: a refused name is no entry, and nothing is written anywhere; an accepted
// one is a file in the shots folder and nowhere else.
TEST(FileNameRules, AReplayWritesAShotOnlyInsideTheShotsFolder) {
    for (const NameCase& c : hostile_names()) {
        testing::ScratchDir dir("file_name_rules");
        // The run starts in play, one level below the scratch root, so a name climbing out of
        // shots by two levels still lands where the walk below finds it.
        fs::create_directories(dir.path / "play" / "shots");
        // The temporary stream closes at the end of this statement, so the recording is complete
        // on disk before the program reads it.
        std::ofstream(dir.path / "play" / "evil.rec", std::ios::binary) << recording_with_shot(c.name);
        testing::keep_as_seed("replay", recording_with_shot(c.name));
        testing::keep_as_seed("script", "wait 1\nshot " + c.name + "\n");
        const testing::RunResult r = run_shell(
            quoted(KAVORIMENTAS_BINARY) + " --headless --replay evil.rec --shots shots", dir.path / "play");
        std::vector<std::string> made;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path)) {
            const std::string file = fs::relative(entry.path(), dir.path).string();
            // The shell_ files in play are left out of the comparison; any other regular file
            // counts.
            if (entry.is_regular_file() && !file.starts_with("play/shell_")) made.push_back(file);
        }
        // Directory iteration has no guaranteed order, so both lists are sorted before they are
        // compared.
        std::sort(made.begin(), made.end());
        if (c.on_linux) {
            EXPECT_EQ(r.status, 0) << printable(c.name) << ": " << r.err;
            std::vector<std::string> expected = {"play/evil.rec", "play/shots/final.png",
                                                 "play/shots/" + shot_file_name(c.name)};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(made, expected) << printable(c.name);
        } else {
            EXPECT_EQ(r.status, 1) << printable(c.name);
            // The number is where recording_with_shot puts the entry; adding or removing lines
            // ahead of it in title.rec changes it.
            EXPECT_NE(r.err.find("line 14: not an entry: shot "), std::string::npos) << printable(c.name) << ": " << r.err;
            // Even final.png is absent, unlike after an accepted name.
            EXPECT_EQ(made, std::vector<std::string>{"play/evil.rec"}) << printable(c.name);
        }
    }
}

TEST(FileNameRules, AJoinedNameStaysInItsFolder) {
    EXPECT_EQ(file_in_folder("shots", "a.png"), fs::path("shots/a.png"));
    EXPECT_EQ(file_in_folder("shots/", "a.png"), fs::path("shots/a.png"));
    EXPECT_EQ(file_in_folder("/", "a.png"), fs::path("/a.png"));
    for (const char* name : {"", ".", "..", "a/b", "/etc/passwd", "a/"}) {
        EXPECT_EQ(file_in_folder("shots", name), std::nullopt) << name;
    }
    // The explicit length keeps the NUL inside the name; a plain literal would end there and pass
    // just "a".
    EXPECT_EQ(file_in_folder("shots", std::string_view("a\0b", 3)), std::nullopt);
}

}  // namespace
}  // namespace kav
