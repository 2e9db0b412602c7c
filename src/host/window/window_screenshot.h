#pragma once
// The window's screen shot: the emulated screen at its own size, as the same PNG a headless
// shot makes, saved under a new name that never replaces a file.

#include <ctime>
#include <filesystem>

namespace kav {

class Display;

// Writes `display` into `folder` (made if missing) as kavorimentas-YYYYMMDD-HHMMSS.png for the
// local time `when`, or with -2, -3, ... before ".png" when that name is taken. Gives the file;
// throws FatalError saying why it could not.
std::filesystem::path save_screenshot(const Display& display, const std::filesystem::path& folder, std::time_t when);

}  // namespace kav
