// Kavorimentas: noughts and crosses against the computer, in a window or headless.


#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "version.h"
#include "host/command_line.h"
#include "host/data_paths.h"
#include "host/headless/headless_host.h"
#include "host/output_files.h"
#include "host/program_start.h"
#include "host/headless/script.h"
#include "host/window/sdl_host.h"
#include "host/session/session_recorder.h"
#include "host/session/session_replay.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"

namespace {

using namespace kav;

// The files and streams of a headless run, alive as long as its host.
struct HeadlessRun {
    std::ifstream script_file;
    std::istringstream no_script;  // a replay brings its own input
    std::ofstream trace_file;
    std::unique_ptr<HeadlessHost> host;

    explicit HeadlessRun(const CommandLine& line) {
        std::istream* script = &std::cin;
        if (!line.replay_file.empty()) {
            script = &no_script;
        } else if (line.script != "-") {
            // A folder opens like a file on Linux and then reads as empty: a run of nothing.
            if (std::filesystem::is_directory(line.script)) {
                throw FatalError(program_message("the script " + line.script + " is a folder"));
            }
            script_file.open(line.script);
            if (!script_file) throw FatalError(program_message("cannot read the script " + line.script));
            script = &script_file;
        }
        HeadlessOptions options;
        options.start_time_of_day = line.start_time_of_day;
        options.shots_dir = line.shots_dir;
        options.wav_file = line.wav_file;
        options.locks = line.locks;
        options.files_kept = files_kept(line);
        if (!line.trace_file.empty()) {
            trace_file.open(line.trace_file, std::ios::binary);
            if (!trace_file) throw FatalError(program_message("cannot write the trace " + line.trace_file));
            options.trace = &trace_file;
            options.trace_name = line.trace_file;
        }
        if (!line.shots_dir.empty() && !std::filesystem::is_directory(line.shots_dir)) {
            throw FatalError(program_message("the shots folder does not exist: " + line.shots_dir));
        }
        host = std::make_unique<HeadlessHost>(*script, std::move(options));
    }
};

void report(const std::string& message) {
    std::cout.flush();
    std::cerr << message << std::endl;
}

int play(Host& host) {
    const RunEnd end = run_game(
        host,
        [] {
            PcOptions options;
            options.fonts = load_fonts();
            options.picture_path = picture_folders(data_places_of_this_program(KAVORIMENTAS_DATA_DIR));
            return options;
        },
        KAVORIMENTAS_WEB_ADDRESS);
    if (!end.failure.empty()) report(end.failure);
    return end.status;
}

// The recording is read whole before any output is opened, and no output may be the recording.
int replay(const CommandLine& line) {
    Recording recording = read_recording(line.replay_file);
    for (const std::string& output : {line.trace_file, line.wav_file}) {
        if (!output.empty() && same_file(output, line.replay_file)) {
            throw FatalError(program_message(output + " would overwrite the recording"));
        }
    }
    HeadlessRun run(line);
    SessionReplay host(std::move(recording), *run.host, {line.shot_points, line.shots_dir, line.replay_file});
    int status = 1;
    // Parting from the recording can also show where the failure's own end is traced; the
    // sound file is written all the same.
    try {
        status = host.finish(play(host));
    } catch (const FatalError& error) {
        std::cerr << error.what() << std::endl;
    }
    run.host->finish();
    return status;
}

int record(SdlHost& window, const std::string& file) {
    SessionRecorder recorder(window, file);
    window.set_screenshot_observer([&recorder](const std::filesystem::path& shot) { recorder.screenshot_taken(shot); });
    const int status = recorder.finish(play(recorder));
    window.set_screenshot_observer(nullptr);
    return status;
}

int run(const CommandLine& line) {
    try {
        if (line.headless && !line.replay_file.empty()) return replay(line);
        if (line.headless) {
            HeadlessRun run(line);
            const int status = play(*run.host);
            run.host->finish();
            return status;
        }
        SdlHost host;
        // An X error or a lost connection ends the game its normal way, and the run as a failure.
        const int status = line.record_file.empty() ? play(host) : record(host, line.record_file);
        return host.failed() ? 1 : status;
    } catch (const FatalError& error) {
        report(error.what());
    } catch (const std::bad_alloc&) {
        report(program_message("out of memory"));
    } catch (const std::exception& error) {
        report(program_message(std::string("unexpected failure: ") + error.what()));
    } catch (...) {
        report(program_message("unexpected failure"));
    }
    return 1;
}

// What goes to stdout (the closing notice, the help) is part of the result: losing it is a failure.
int with_output_checked(int status) {
    std::cout.flush();
    if (!std::cout) {
        std::cerr << program_message("cannot write the standard output") << std::endl;
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = parse_command_line(std::vector<std::string_view>(argv + 1, argv + argc));
        check_output_files(line);
    } catch (const UsageError& error) {
        std::cerr << "kavorimentas: " << error.what() << '\n' << usage_text();
        return 2;
    }
    switch (line.action) {
        case CommandLine::Action::help:
            std::cout << "Kavorimentas " << program_version << ": noughts and crosses against the computer.\n\n"
                      << usage_text()
                      << "\nWithout --headless the game opens a window. A headless run reads its key presses,\n"
                         "clicks, waits and screen shots from FILE (- for standard input); see man 6 kavorimentas.\n"
                         "A wait in a script may last at most "
                      << static_cast<long long>(longest_wait) << " seconds (7 days) of virtual time.\n"
                      << "--record FILE writes down a session in the window, which --headless --replay FILE\n"
                         "plays back exactly. F12 in the window saves a screen shot.\n";
            return with_output_checked(0);
        case CommandLine::Action::version:
            std::cout << "kavorimentas " << program_version << "\n";
            return with_output_checked(0);
        case CommandLine::Action::play:
            break;
    }
    return with_output_checked(run(line));
}
