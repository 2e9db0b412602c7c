// The command line: any arguments (the input split at NUL bytes) give a consistent request or a
// usage error with a message; times of day and lock lists parse only to what they can mean.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "host/program/command_line.h"
#include "platform/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kav;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t from = 0; from <= input.size() && args.size() < 64;) {
        const std::size_t end = std::min(input.find('\0', from), input.size());
        args.push_back(input.substr(from, end - from));
        from = end + 1;
    }
    try {
        const CommandLine line = parse_command_line(args);
        FUZZ_CHECK(line.start_time_of_day >= 0 && line.start_time_of_day < 86400);
        if (line.action == CommandLine::Action::play) {
            // A headless run always has its script or its recording, if only an empty name.
            if (line.headless) {
                FUZZ_CHECK(input.find("--script") != std::string_view::npos ||
                           input.find("--replay") != std::string_view::npos);
            }
            if (!line.headless) {
                FUZZ_CHECK(line.script.empty() && line.trace_file.empty() && line.wav_file.empty() &&
                           line.shots_dir.empty() && line.locks == LockState{} && line.replay_file.empty());
            }
        }
    } catch (const UsageError& error) {
        FUZZ_CHECK(std::string_view(error.what()).size() > 0);
    }
    if (const std::optional<double> time = parse_time_of_day(input)) {
        FUZZ_CHECK(*time >= 0 && *time < 86400 && *time == std::floor(*time));
        FUZZ_CHECK(input.size() == 8);
    }
    if (parse_locks(input)) {
        FUZZ_CHECK(input.find_first_not_of("capsnumscrol,") == std::string_view::npos);
        FUZZ_CHECK(input.find(",,") == std::string_view::npos && !input.starts_with(",") && !input.ends_with(","));
    }
    return 0;
}
