#include "host/output_files.h"

#include <sys/stat.h>

#include <optional>

namespace kav {

namespace {

struct NamedFile {
    std::string_view option;
    std::string file;
};

std::optional<struct stat> status_of(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return info;
}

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
    const std::optional<struct stat> first = status_of(a);
    const std::optional<struct stat> second = status_of(b);
    if (first && second) {
        return first->st_dev == second->st_dev && first->st_ino == second->st_ino && !S_ISCHR(first->st_mode) &&
               !S_ISBLK(first->st_mode);
    }
    if (first || second) return false;
    return normalised(a) == normalised(b);
}

void check_output_files(const CommandLine& line) {
    if (!line.headless) return;
    const std::vector<NamedFile> outputs = outputs_of(line);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& output = outputs[i];
        if (line.script != "-" && same_file(output.file, line.script)) {
            throw UsageError(std::string(output.option) + " " + output.file + " is the script " + line.script +
                             ", which it would overwrite");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (same_file(output.file, outputs[j].file)) {
                throw UsageError(std::string(outputs[j].option) + " and " + std::string(output.option) +
                                 " name the same file: " + output.file);
            }
        }
    }
}

std::vector<std::filesystem::path> files_kept(const CommandLine& line) {
    std::vector<std::filesystem::path> kept;
    if (line.script != "-") kept.emplace_back(line.script);
    for (const NamedFile& output : outputs_of(line)) kept.emplace_back(output.file);
    return kept;
}

}  // namespace kav
