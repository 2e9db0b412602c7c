#pragma once
// The signals that would end the window program on the spot, caught so that every way out but
// SIGKILL gives the keyboard's lock states back.
//
// A request to end (SIGHUP from a closed terminal, SIGINT, SIGTERM, SIGPIPE, SIGUSR1 and the
// other signals whose default is to end the program) is only noted in the handler; the host
// sees it between two steps of the program and takes the normal way out, as when the window is
// closed. A second request while that is under way, a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL),
// SIGABRT, SIGTRAP, SIGSYS and SIGQUIT (asked for with its core dump) cannot wait: the handler
// gives the keyboard back there and then (see last_resort.h) and hands the signal to whatever
// had it before (its default action, or a sanitizer's report). A signal ignored at start
// (SIGHUP under nohup) stays ignored.

namespace kav {

class ExitSignals {
public:
    // Installs the handlers; one object at a time, made before any thread.
    ExitSignals();
    // Puts the previous handlers back.
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // The number of the first signal that asked the program to end, 0 while none has.
    int end_requested() const;
};

}  // namespace kav
