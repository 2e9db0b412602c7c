// Kavorimentas: noughts and crosses against the computer, in a window or headless.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "game/game.h"
#include "version.h"
#include "host/command_line.h"
#include "host/console.h"
#include "host/data_paths.h"
#include "host/fd_reader.h"
#include "host/fd_writer.h"
#include "host/headless/headless_host.h"
#include "host/native_file.h"
#include "host/output_files.h"
#include "host/printable.h"
#include "host/program_start.h"
#include "host/headless/script.h"
#include "host/shot_name.h"
#include "host/window/sdl_host.h"
#include "host/session/recording_reader.h"
#include "host/session/session_recorder.h"
#include "host/session/session_replay.h"
#include "host/utf8_path.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"
#include "platform/picture.h"

namespace kav {
namespace {

std::vector<std::filesystem::path> picture_path() {
    return picture_folders(data_places_of_this_program(KAVORIMENTAS_DATA_DIR));
}

std::filesystem::path shots_folder(const CommandLine& line) {
    return line.shots_dir.empty() ? std::filesystem::path(".") : utf8_path(line.shots_dir);
}

// Every file the run reads and every file it writes, in one list: an output that is an input or
// another output is refused (status 2) before anything is written.
RunFiles files_of(const CommandLine& line) {
    RunFiles files;
    if (!line.replay_file.empty()) {
        files.add_input("the recording", utf8_path(line.replay_file));
    } else if (line.headless && line.script == "-") {
        files.add_standard_input("the script");
    } else if (line.headless) {
        files.add_input("the script", utf8_path(line.script));
    }
    for (const std::string& font : font_files(font_folder_of_this_program())) {
        files.add_input("the font", utf8_path(font));
    }
    const std::vector<std::filesystem::path> folders = picture_path();
    for (const char* picture : picture_files) {
        if (const std::optional<std::filesystem::path> file = find_picture(picture, folders)) {
            files.add_input("the picture", *file);
        }
    }
    if (!line.trace_file.empty()) files.add_output("--trace", utf8_path(line.trace_file));
    if (!line.wav_file.empty()) files.add_output("--wav", utf8_path(line.wav_file));
    if (!line.record_file.empty()) files.add_output("--record", utf8_path(line.record_file));
    if (!line.replay_file.empty()) {
        files.add_shot("the final shot", shot_file(shots_folder(line), "final"));
        for (const ShotPoint& point : line.shot_points) {
            files.add_shot("--shot-at", shot_file(shots_folder(line), point.name));
        }
    }
    return files;
}

// An input's descriptor, closed however the run ends (also when a constructor throws).
struct OwnedFd {
    int fd = -1;
    OwnedFd() = default;
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() {
        if (fd >= 0) close_file(fd);
    }
};

// A recording read once whole, so that a fault in it stops the replay before any output is
// written, then again as the replay goes; both through one descriptor of a plain file.
struct RecordingInput {
    OwnedFd file;
    RecordingBytes bytes;
    RecordingSummary summary;

    RecordingInput(const CommandLine& line, const RunFiles& files) {
        const std::string name = printable_name(line.replay_file);
        file.fd = open_input(utf8_path(line.replay_file), "the recording " + name);
        bytes = recording_in_file(file.fd, name);
        const std::filesystem::path shots = shots_folder(line);
        summary = read_recording(bytes, name, [&](const std::string& shot) {
            files.check_output("the shot", shot_file(shots, shot));
        });
    }
};

// The files and streams of a headless run, alive as long as its host.
struct HeadlessRun {
    OwnedFd script_file;
    std::unique_ptr<FdReader> script_reader;
    std::unique_ptr<std::istream> script_stream;
    std::istringstream no_script;  // a replay brings its own input
    std::unique_ptr<FdWriter> trace_writer;
    std::unique_ptr<std::ostream> trace_file;
    std::unique_ptr<HeadlessHost> host;

    HeadlessRun(const CommandLine& line, const RunFiles& files) {
        std::istream* script = &no_script;
        std::string script_name = "the script " + printable_name(line.script);
        if (line.replay_file.empty()) {
            int fd = standard_input_fd;
            if (line.script == "-") {
                script_name = "the script (standard input)";
                check_standard_input(script_name);
            } else {
                script_file.fd = fd = open_input(utf8_path(line.script), script_name);
            }
            script_reader = std::make_unique<FdReader>(fd, script_name);
            script_stream = std::make_unique<std::istream>(script_reader.get());
            // A failed read reaches the run as the reader's own error, naming the file.
            script_stream->exceptions(std::ios::badbit);
            script = script_stream.get();
        }
        std::error_code no_folder;
        if (!line.shots_dir.empty() && !std::filesystem::is_directory(utf8_path(line.shots_dir), no_folder)) {
            throw FatalError(program_message("the shots folder does not exist: " + printable_name(line.shots_dir)));
        }
        HeadlessOptions options;
        options.start_time_of_day = line.start_time_of_day;
        options.shots_dir = utf8_path(line.shots_dir);
        options.wav_file = utf8_path(line.wav_file);
        options.locks = line.locks;
        options.files = &files;
        options.script_name = script_name;
        if (!line.trace_file.empty()) {
            const int fd = files.open_output(utf8_path(line.trace_file), "the trace " + printable_name(line.trace_file));
            trace_writer = std::make_unique<FdWriter>(fd);
            trace_file = std::make_unique<std::ostream>(trace_writer.get());
            options.trace = trace_file.get();
            options.trace_name = printable_name(line.trace_file);
        }
        if (!line.wav_file.empty()) {
            options.wav_fd =
                files.open_output(utf8_path(line.wav_file), "the sound file " + printable_name(line.wav_file));
        }
        host = std::make_unique<HeadlessHost>(*script, std::move(options));
    }
    // Finishes the trace and the sound file; gives the message when they could not be.
    std::string finish() {
        try {
            host->finish();
        } catch (const FatalError& error) {
            return error.what();
        }
        return {};
    }
};

void report(const std::string& raw) {
    if (raw.empty()) return;
    // The last guard for text from outside that a message took in as it was (a folder from the
    // environment in a picture's or a font's message): what reaches the terminal is printable.
    const std::string message = printable(raw, most_shown_message);
    std::cout.flush();
    std::cerr << message << std::endl;
    show_failure(message);
}

// How the game ended: its status, and the message of a failure, told once its outputs are done.
struct Ending {
    int status = 0;
    std::string failure;
};

Ending play(Host& host) {
    const RunEnd end = run_game(
        host,
        [] {
            PcOptions options;
            options.fonts = load_fonts(font_folder_of_this_program());
            options.picture_path = picture_path();
            return options;
        },
        KAVORIMENTAS_WEB_ADDRESS);
    return {end.status, end.failure};
}

int headless(const CommandLine& line, const RunFiles& files) {
    HeadlessRun run(line, files);
    const Ending ending = play(*run.host);
    const std::string unfinished = run.finish();
    report(ending.failure);
    if (ending.failure.empty()) report(unfinished);
    return unfinished.empty() ? ending.status : 1;
}

// Every message comes once the outputs are finished: the sound file's header and the trace are
// whole however the replay ended.
int replay(const CommandLine& line, const RunFiles& files) {
    RecordingInput recording(line, files);
    HeadlessRun run(line, files);
    SessionReplay host(recording.summary, recording.bytes, *run.host, {line.shot_points});
    const Ending ending = play(host);
    const int status = host.finish(ending.status, !ending.failure.empty());
    const std::string unfinished = run.finish();
    report(ending.failure);
    for (const std::string& message : host.messages()) report(message);
    if (ending.failure.empty() && host.messages().empty()) report(unfinished);
    return unfinished.empty() ? status : 1;
}

// The recording says how the run really ended: an X failure ends the game its normal way, and
// the run as a failure.
int record(SdlHost& window, const std::string& file, const RunFiles& files) {
    FdWriter writer(files.open_output(utf8_path(file), "the recording " + printable_name(file)));
    std::ostream out(&writer);
    SessionRecorder recorder(window, out, printable_name(file));
    window.set_screenshot_observer([&recorder](const std::filesystem::path& shot) { recorder.screenshot_taken(shot); });
    const Ending ending = play(recorder);
    const int status = recorder.finish(window.failed() ? 1 : ending.status);
    window.set_screenshot_observer(nullptr);
    report(ending.failure);
    return status;
}

int run(const CommandLine& line) {
    try {
        const RunFiles files = files_of(line);
        if (line.headless) {
            // A reader of the standard output that has gone is a write error, told and handled
            // like any other, not a silent end by signal.
            ignore_broken_pipes();
            return line.replay_file.empty() ? headless(line, files) : replay(line, files);
        }
        SdlHost host;
        if (!line.record_file.empty()) return record(host, line.record_file, files);
        const Ending ending = play(host);
        report(ending.failure);
        return host.failed() ? 1 : ending.status;
    } catch (const OutputClash& error) {
        report(program_message(error.what()));
        return 2;
    } catch (const FatalError& error) {
        report(error.what());
    } catch (const std::bad_alloc&) {
        report(program_message("out of memory"));
    } catch (const std::exception& error) {
        // Such a message may hold a file's name as it is (a filesystem_error's).
        report(program_message("unexpected failure: " + printable(error.what(), most_shown_name)));
    } catch (...) {
        report(program_message("unexpected failure"));
    }
    return 1;
}

// What goes to stdout (the closing notice, the help) is part of the result: losing it is a
// failure, told here unless the run has told its own already.
int with_output_checked(int status) {
    std::cout.flush();
    if (!std::cout) {
        if (status == 0) std::cerr << program_message("cannot write the standard output") << std::endl;
        return status == 2 ? 2 : 1;
    }
    return status;
}

}  // namespace
}  // namespace kav

int main(int argc, char** argv) {
    using namespace kav;
    prepare_console();
    CommandLine line;
    try {
        line = parse_command_line(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << program_message(error.what()) << '\n' << usage_text();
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
