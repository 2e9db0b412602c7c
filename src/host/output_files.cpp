/*
 * Finds clashes among the files named for a headless run by comparing them in pairs. The trace and
 * wav names that were given are gathered into one list, which serves both the check and the list
 * of files to keep. Two names are compared by identity when both have one, and by normalised path
 * when neither does. The check creates and changes no file, so it has to run before the outputs
 * are opened.
 */
#include "host/output_files.h"

#include <optional>

#include "host/native_file.h"
#include "host/utf8_path.h"

namespace kav {

namespace {

struct NamedFile {
    std::string_view option;
    std::string file;
};

// Links are resolved in the part of the path that exists and the rest is kept, so an output not
// made yet can be compared. An error falls back to the less resolved path instead of throwing.
std::filesystem::path normalised(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) absolute = file;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : resolved).lexically_normal();
}

std::vector<NamedFile> outputs_of(const CommandLine& line) {
    std::vector<NamedFile> outputs;
    if (!line.trace_file.empty()) outputs.push_back({"--trace", line.trace_file});
    if (!line.wav_file.empty()) outputs.push_back({"--wav", line.wav_file});
    return outputs;
}

}  // namespace

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::optional<FileIdentity> first = identity_of(a);
    const std::optional<FileIdentity> second = identity_of(b);
    if (first && second) return *first == *second && !first->is_device;
    // One name has an identity and the other has none, so they count as different without a look
    // at the paths.
    if (first || second) return false;
    return normalised(a) == normalised(b);
}

void check_output_files(const CommandLine& line) {
    if (!line.headless) return;
    const std::vector<NamedFile> outputs = outputs_of(line);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& output = outputs[i];
        if (line.script != "-" && same_file(utf8_path(output.file), utf8_path(line.script))) {
            throw UsageError(std::string(output.option) + " " + output.file + " is the script " + line.script +
                             ", which it would overwrite");
        }
        // Looking back at earlier outputs only tests each pair once: with both names "a.out", i =
        // 1 and j = 0 report --trace and --wav.
        for (std::size_t j = 0; j < i; ++j) {
            if (same_file(utf8_path(output.file), utf8_path(outputs[j].file))) {
                throw UsageError(std::string(outputs[j].option) + " and " + std::string(output.option) +
                                 " name the same file: " + output.file);
            }
        }
    }
}

std::vector<std::filesystem::path> files_kept(const CommandLine& line) {
    std::vector<std::filesystem::path> kept;
    if (line.script != "-") kept.push_back(utf8_path(line.script));
    for (const NamedFile& output : outputs_of(line)) kept.push_back(utf8_path(output.file));
    return kept;
}

}  // namespace kav
