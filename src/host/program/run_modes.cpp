#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "host/program/run_modes.h"
#include "host/program/command_line.h"
#include "host/program/run_files.h"
#include "host/log/console.h"
#include "host/files/data_paths.h"
#include "host/files/fd_reader.h"
#include "host/files/fd_writer.h"
#include "host/headless/headless_host.h"
#include "host/files/native_file.h"
#include "host/files/output_files.h"
#include "host/files/printable.h"
#include "host/program_start.h"
#include "host/headless/script.h"
#include "host/files/shot_name.h"
#include "host/window/sdl_host.h"
#include "host/session/recording_reader.h"
#include "host/session/session_recorder.h"
#include "host/session/session_replay.h"
#include "host/files/utf8_path.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"

namespace kav {
namespace {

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

Ending play(HostServices host, const BuildSettings& build) {
    const RunEnd end = run_game(
        host,
        [&] {
            PcOptions options;
            options.fonts = load_fonts(font_folder_of_this_program());
            options.picture_path = picture_path(build.data_dir);
            return options;
        },
        build.web_address);
    return {end.status, end.failure};
}

int headless(const CommandLine& line, const RunFiles& files, const BuildSettings& build) {
    HeadlessRun run(line, files);
    const Ending ending = play(run.host->services(), build);
    const std::string unfinished = run.finish();
    report(ending.failure);
    if (ending.failure.empty()) report(unfinished);
    return unfinished.empty() ? ending.status : 1;
}

// Every message comes once the outputs are finished: the sound file's header and the trace are
// whole however the replay ended.
int replay(const CommandLine& line, const RunFiles& files, const BuildSettings& build) {
    RecordingInput recording(line, files);
    HeadlessRun run(line, files);
    SessionReplay host(recording.summary, recording.bytes, *run.host, {line.shot_points});
    const Ending ending = play(host.services(), build);
    const int status = host.finish(ending.status, !ending.failure.empty());
    const std::string unfinished = run.finish();
    report(ending.failure);
    for (const std::string& message : host.messages()) report(message);
    if (ending.failure.empty() && host.messages().empty()) report(unfinished);
    return unfinished.empty() ? status : 1;
}

// The recording says how the run really ended: an X failure ends the game its normal way, and
// the run as a failure.
int record(SdlHost& window, const std::string& file, const RunFiles& files, const BuildSettings& build) {
    FdWriter writer(files.open_output(utf8_path(file), "the recording " + printable_name(file)));
    std::ostream out(&writer);
    SessionRecorder recorder(window.services(), out, printable_name(file));
    window.set_screenshot_observer([&recorder](const std::filesystem::path& shot) { recorder.screenshot_taken(shot); });
    const Ending ending = play(recorder.services(), build);
    const int status = recorder.finish(window.failed() ? 1 : ending.status);
    window.set_screenshot_observer(nullptr);
    report(ending.failure);
    return status;
}

}  // namespace

int run(const CommandLine& line, const BuildSettings& build) {
    try {
        const RunFiles files = files_of(line, build.data_dir);
        if (line.headless) {
            // A reader of the standard output that has gone is a write error, told and handled
            // like any other, not a silent end by signal.
            ignore_broken_pipes();
            return line.replay_file.empty() ? headless(line, files, build) : replay(line, files, build);
        }
        SdlHost host;
        if (!line.record_file.empty()) return record(host, line.record_file, files, build);
        const Ending ending = play(host.services(), build);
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

}  // namespace kav

