#pragma once
// The headless screen: nothing is shown, and a shot writes the screen as it is into a PNG file
// of the shots folder. Same screen, same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/files/output_files.h"
#include "platform/host.h"

namespace kav {

class PngShots final : public HostScreen {
public:
    // Shots go into `folder` (empty: the current one); none may be one of `files` (null: none known).
    PngShots(std::filesystem::path folder, const RunFiles* files);

    void attach_display(const Display& display) override { display_ = &display; }
    void detach_display(const Display&) override { display_ = nullptr; }
    void screen_changed() override {}

    // Writes the screen to the shots folder as NAME.png now; FatalError without a screen.
    void take(const std::string& name);

private:
    std::filesystem::path folder_;
    const RunFiles* files_;
    const Display* display_ = nullptr;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace kav
