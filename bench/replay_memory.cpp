// Peak memory of a replay, for a real recording and for the same recording made 35 MB long by
// five million "poll 1" lines before its end (the replay reads all of them, and parts there).
// The replay reads its recording a line at a time: the two figures should be close. Prints
// figures; judges nothing.
//   build/replay_memory [path/to/kavorimentas] [recording]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Peak resident memory of `binary --headless --replay FILE ...` in KiB, and its exit status.
std::pair<long, int> replay_peak(const std::string& binary, const std::filesystem::path& recording,
                                 const std::filesystem::path& dir) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(binary.c_str(), binary.c_str(), "--headless", "--replay", recording.c_str(), "--wav", "sound.wav",
                "--trace", "trace.txt", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child) return {-1, -1};
    return {usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = std::filesystem::absolute(argc > 1 ? argv[1] : "build/kavorimentas").string();
    const std::filesystem::path source =
        std::filesystem::absolute(argc > 2 ? argv[2] : "tests/fuzz/corpus/replay/game.rec");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("replay_memory_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    std::ifstream in(source, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t end = text.rfind("end ");
    if (text.empty() || end == std::string::npos) {
        std::fprintf(stderr, "replay_memory: %s is no recording with an end\n", source.c_str());
        return 1;
    }
    const std::filesystem::path long_recording = dir / "long.rec";
    {
        std::ofstream out(long_recording, std::ios::binary);
        out << text.substr(0, end);
        for (int i = 0; i < 5'000'000; ++i) out << "poll 1\n";
        out << text.substr(end);
    }
    const auto [plain_peak, plain_status] = replay_peak(binary, source, dir);
    const auto [long_peak, long_status] = replay_peak(binary, long_recording, dir);
    std::printf("replay of %s (%.1f KB): peak %.1f MB (status %d)\n", source.filename().c_str(),
                static_cast<double>(text.size()) / 1e3, static_cast<double>(plain_peak) / 1024, plain_status);
    std::printf("replay of the same with 5e6 poll lines (%.1f MB): peak %.1f MB (status %d)\n",
                static_cast<double>(std::filesystem::file_size(long_recording)) / 1e6,
                static_cast<double>(long_peak) / 1024, long_status);
    std::filesystem::remove_all(dir);
    return 0;
}
