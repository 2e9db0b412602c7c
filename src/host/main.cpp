// Kavorimentas: noughts and crosses against the computer, in a window or headless.


#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "host/command_line.h"
#include "host/headless_host.h"
#include "host/sdl_host.h"
#include "match/game.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"

namespace {

using namespace kav;

std::vector<std::filesystem::path> picture_path() {
    std::vector<std::filesystem::path> path{std::filesystem::path("."), KAVORIMENTAS_DATA_DIR};
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) path.push_back(exe.parent_path());
    return path;
}

// The files and streams of a headless run, alive as long as its host.
struct HeadlessRun {
    std::ifstream script_file;
    std::ofstream trace_file;
    std::unique_ptr<HeadlessHost> host;

    explicit HeadlessRun(const CommandLine& line) {
        std::istream* script = &std::cin;
        if (line.script != "-") {
            script_file.open(line.script);
            if (!script_file) throw FatalError("kavorimentas: cannot read the script " + line.script);
            script = &script_file;
        }
        HeadlessOptions options;
        options.start_time_of_day = line.start_time_of_day;
        options.shots_dir = line.shots_dir;
        options.wav_file = line.wav_file;
        options.locks = line.locks;
        if (!line.trace_file.empty()) {
            trace_file.open(line.trace_file, std::ios::binary);
            if (!trace_file) throw FatalError("kavorimentas: cannot write the trace " + line.trace_file);
            options.trace = &trace_file;
        }
        // The sound file is written when the run ends; find out now that it cannot be.
        if (!line.wav_file.empty() && !std::ofstream(line.wav_file, std::ios::binary)) {
            throw FatalError("kavorimentas: cannot write the sound file " + line.wav_file);
        }
        if (!line.shots_dir.empty() && !std::filesystem::is_directory(line.shots_dir)) {
            throw FatalError("kavorimentas: the shots folder does not exist: " + line.shots_dir);
        }
        host = std::make_unique<HeadlessHost>(*script, std::move(options));
    }
};

int play(Host& host) {
    try {
        PcOptions options;
        options.fonts = load_fonts();
        options.picture_path = picture_path();
        Pc pc(host, std::move(options));
        Game game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS});
        game.run_program();
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const FatalError& error) {
        std::cout.flush();
        std::cerr << error.what() << std::endl;
        host.trace("exit 1");
        return 1;
    }
    return 0;
}

int run(const CommandLine& line) {
    try {
        if (line.headless) {
            HeadlessRun run(line);
            const int status = play(*run.host);
            run.host->finish();
            return status;
        }
        SdlHost host;
        const int status = play(host);
        return host.failed() ? 1 : status;
    } catch (const FatalError& error) {
        std::cout.flush();
        std::cerr << error.what() << std::endl;
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = parse_command_line(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "kavorimentas: " << error.what() << '\n' << usage_text();
        return 2;
    }
    switch (line.action) {
        case CommandLine::Action::help:
            std::cout << "Kavorimentas " KAVORIMENTAS_VERSION ": noughts and crosses against the computer.\n\n"
                      << usage_text()
                      << "\nWithout --headless the game opens a window. A headless run reads its key presses,\n"
                         "waits and screen shots from FILE (- for standard input); see docs/headless.md.\n";
            return 0;
        case CommandLine::Action::version:
            std::cout << "kavorimentas " KAVORIMENTAS_VERSION "\n";
            return 0;
        case CommandLine::Action::play:
            break;
    }
    return run(line);
}
