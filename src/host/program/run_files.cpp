/*
 * Builds the list of a run's files from the parsed command line: inputs first, then the outputs,
 * then the shots of a replay. The folder helpers here also serve the run modes, so the list and
 * the run look for pictures and place shots in the same folders. A change to where a run reads or
 * writes has to be made here too.
 */
#include "host/program/run_files.h"

#include <optional>

#include "game/game.h"  // the picture files
#include "host/files/data_paths.h"
#include "host/files/shot_name.h"
#include "host/files/utf8_path.h"
#include "platform/fonts.h"
#include "platform/picture.h"

namespace kav {

std::vector<std::filesystem::path> picture_path(const std::string& data_dir) {
    return picture_folders(data_places_of_this_program(data_dir));
}

std::filesystem::path shots_folder(const CommandLine& line) {
    return line.shots_dir.empty() ? std::filesystem::path(".") : utf8_path(line.shots_dir);
}

// Every file the run reads and every file it writes, in one list: an output that is an input or
// another output is refused (status 2) before anything is written.
RunFiles files_of(const CommandLine& line, const std::string& data_dir) {
    RunFiles files;
    if (!line.replay_file.empty()) {
        // The replay is tested first because its `script` is empty, and the last branch would add
        // that empty path as an input. A window run adds neither.
        files.add_input("the recording", utf8_path(line.replay_file));
    } else if (line.headless && line.script == "-") {
        files.add_standard_input("the script");
    } else if (line.headless) {
        files.add_input("the script", utf8_path(line.script));
    }
    for (const std::string& font : font_files(font_folder_of_this_program())) {
        files.add_input("the font", utf8_path(font));
    }
    const std::vector<std::filesystem::path> folders = picture_path(data_dir);
    for (const char* picture : picture_files) {
        // A picture found in none of the folders is left out of the list; it is no error at this
        // point.
        if (const std::optional<std::filesystem::path> file = find_picture(picture, folders)) {
            files.add_input("the picture", *file);
        }
    }
    if (!line.trace_file.empty()) files.add_output("--trace", utf8_path(line.trace_file));
    if (!line.wav_file.empty()) files.add_output("--wav", utf8_path(line.wav_file));
    if (!line.record_file.empty()) files.add_output("--record", utf8_path(line.record_file));
    if (!line.replay_file.empty()) {
        // These shots have names before the replay starts. Those named in the recording are
        // checked as it is read, in run_modes.cpp.
        files.add_shot("the final shot", shot_file(shots_folder(line), "final"));
        for (const ShotPoint& point : line.shot_points) {
            files.add_shot("--shot-at", shot_file(shots_folder(line), point.name));
        }
    }
    return files;
}

}  // namespace kav
