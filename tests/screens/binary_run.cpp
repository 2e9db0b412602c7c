/*
 * Runs a program through the shell in a given folder and gathers its exit status, output texts and
 * trace into a BinaryRun. The script goes in as a file and the results come back as files, so the
 * folder must outlast any use of the shots path.
 */
#include "screens/binary_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kav::testing {

namespace fs = std::filesystem;

// The process id and test name keep parallel runs apart; slashes, as in parameterised test names,
// would otherwise create subfolders. Leftovers are removed before the folder is created.
fs::path fresh_folder(const std::string& purpose) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kavorimentas-screens-") + std::to_string(getpid()) + "-" + purpose;
    if (test != nullptr) name += std::string("-") + test->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened yields an empty string, not an error.
std::string read_whole_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

BinaryRun run_binary(const fs::path& binary, const fs::path& dir, const std::string& script) {
    fs::create_directories(dir / "shots");
    std::ofstream(dir / "script.txt") << script;
    // After the cd, relative names resolve inside dir, so a relative binary path would too.
    const std::string command = "cd '" + dir.string() + "' && '" + binary.string() +
                                "' --headless --script script.txt --shots shots --trace trace.txt"
                                " > stdout.txt 2> stderr.txt";
    BinaryRun run;
    const int raw = std::system(command.c_str());
    // -1 means the shell did not exit normally.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.stdout_text = read_whole_file(dir / "stdout.txt");
    run.stderr_text = read_whole_file(dir / "stderr.txt");
    run.trace = read_whole_file(dir / "trace.txt");
    run.shots = dir / "shots";
    return run;
}

}  // namespace kav::testing
