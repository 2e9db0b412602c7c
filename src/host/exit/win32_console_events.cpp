// The requests to end on Windows (exit_requests.h; posix_signals.cpp elsewhere): Ctrl+C, Ctrl+Break
// and a closed console ask the program to end, and a crash gives the keyboard back before
// Windows ends the program.
//
// Ctrl+C and Ctrl+Break are noted and the program takes its normal way out at its next step;
// a second one while that is under way gives the keyboard back at once and lets Windows end
// the program. Closing the console (or logging off, shutting down) ends the program when the
// handler returns, so the handler gives the keyboard back first, then waits for the normal way
// out for as long as Windows allows. An exception nothing handles gives the keyboard back and
// goes on to Windows' own handling (the crash report).

#include <windows.h>

#include <atomic>

#include "host/exit/exit_requests.h"
#include "host/keyboard/last_resort.h"

namespace kav {

namespace {

// The first event that asked to end, plus one (CTRL_C_EVENT is 0).
std::atomic<int> end_event{0};
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
    int none = 0;
    const bool first = end_event.compare_exchange_strong(none, static_cast<int>(event) + 1);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        if (first) return TRUE;
        last_resort::give_keyboard_back();
        return FALSE;  // Windows' own handler ends the program
    }
    last_resort::give_keyboard_back();
    Sleep(INFINITE);  // the main thread's normal end ends the process, or Windows does
    return TRUE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
    last_resort::give_keyboard_back();
    return previous_filter ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

ExitSignals::ExitSignals() {
    end_event = 0;
    SetConsoleCtrlHandler(on_console_event, TRUE);
    previous_filter = SetUnhandledExceptionFilter(on_crash);
}

ExitSignals::~ExitSignals() {
    SetUnhandledExceptionFilter(previous_filter);
    SetConsoleCtrlHandler(on_console_event, FALSE);
}

int ExitSignals::end_requested() const { return end_event.load(); }

}  // namespace kav
