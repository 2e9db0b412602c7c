// The program's console on Windows (console.h; posix_console.cpp elsewhere). The program is a console
// program, so that a headless run in a command prompt has its output there and the prompt
// waits for it. Started from Explorer or the Start menu it gets a console window of its own,
// which is closed at once (the game has its window), and a failure to start is then shown in
// a message box, as nobody would see stderr.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include <string>

#include "host/log/console.h"

namespace kav {

namespace {

bool without_console = false;

// A standard handle that is the console itself, not a file or pipe it was redirected to.
bool is_console(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

std::wstring wide_of(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

}  // namespace

void prepare_console() {
    // The closing notice and the messages are UTF-8, with the same line ends as on Linux, so
    // that a run's output is the same byte for byte.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    DWORD processes[2] = {};
    // Only this process on its console: nobody started it from one.
    if (GetConsoleWindow() != nullptr && GetConsoleProcessList(processes, 2) == 1) {
        // What the starter redirected to a file or a pipe is wanted there still (a program
        // started by another without a console, or by Wine at a terminal, is alone on its
        // console too); only what went to the console has nowhere to go then, which is no failure.
        const bool output_on_console = is_console(STD_OUTPUT_HANDLE);
        const bool errors_on_console = is_console(STD_ERROR_HANDLE);
        FreeConsole();
        if (output_on_console) std::freopen("NUL", "wb", stdout);
        if (errors_on_console) std::freopen("NUL", "wb", stderr);
        without_console = errors_on_console;
    }
}

void show_failure(const std::string& message) {
    if (!without_console) return;
    MessageBoxW(nullptr, wide_of(message).c_str(), L"Kavorimentas", MB_OK | MB_ICONERROR);
}

}  // namespace kav
