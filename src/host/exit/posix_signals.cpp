#include "host/exit/exit_requests.h"

#include <signal.h>

#include <array>
#include <atomic>

#include "host/keyboard/last_resort.h"

namespace kav {

namespace {

// Signals whose default action ends the program and that say "please end": they may wait for
// the next step of the program.
constexpr std::array end_signals{SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                 SIGPROF, SIGIO, SIGPWR, SIGXCPU, SIGXFSZ, SIGSTKFLT};
// Signals after which the program cannot, or must not, go on.
constexpr std::array fatal_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGQUIT};

constexpr int last_signal = 64;
std::array<struct sigaction, last_signal + 1> previous{};
std::array<bool, last_signal + 1> installed{};

std::atomic<int> end_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Gives the keyboard back, then lets the signal do what it would have done without us: the
// previous action is put back, and a sent signal raised again to arrive as this handler
// returns. A fault the processor raised arises again by itself from its instruction, with
// its own details for a sanitizer's report.
void hand_on(int signal, bool arises_again) {
    last_resort::give_keyboard_back();
    ::sigaction(signal, &previous[static_cast<std::size_t>(signal)], nullptr);
    if (!arises_again) ::raise(signal);
}

void on_end_signal(int signal) {
    int none = 0;
    if (end_signal.compare_exchange_strong(none, signal)) return;
    // Writing the closing notice into a pipe nobody reads any more is no reason to hurry.
    if (signal == SIGPIPE) return;
    hand_on(signal, false);
}

void on_fatal_signal(int signal, siginfo_t* info, void*) {
    const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    hand_on(signal, fault && info != nullptr && info->si_code > 0);
}

void install(int signal, void (*handler)(int), void (*fatal_handler)(int, siginfo_t*, void*)) {
    const bool over_a_handler = fatal_handler != nullptr;
    struct sigaction old{};
    if (::sigaction(signal, nullptr, &old) != 0) return;
    const bool is_default = (old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL;
    if (!is_default && !(over_a_handler && (old.sa_flags & SA_SIGINFO || old.sa_handler != SIG_IGN))) return;
    struct sigaction action{};
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (fatal_handler != nullptr) {
        action.sa_sigaction = fatal_handler;
        action.sa_flags |= SA_SIGINFO;
    } else {
        action.sa_handler = handler;
    }
    if (::sigaction(signal, &action, &previous[static_cast<std::size_t>(signal)]) == 0) {
        installed[static_cast<std::size_t>(signal)] = true;
    }
}

}  // namespace

ExitSignals::ExitSignals() {
    end_signal.store(0);
    for (const int signal : end_signals) install(signal, on_end_signal, nullptr);
    // A crash handler already there (a sanitizer's) still gets the signal after ours.
    for (const int signal : fatal_signals) install(signal, nullptr, on_fatal_signal);
}

ExitSignals::~ExitSignals() {
    for (int signal = 1; signal <= last_signal; ++signal) {
        if (!installed[static_cast<std::size_t>(signal)]) continue;
        ::sigaction(signal, &previous[static_cast<std::size_t>(signal)], nullptr);
        installed[static_cast<std::size_t>(signal)] = false;
    }
}

int ExitSignals::end_requested() const { return end_signal.load(); }

}  // namespace kav
