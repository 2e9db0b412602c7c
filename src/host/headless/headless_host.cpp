#include "host/headless/headless_host.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <variant>
#include <vector>

#include "host/clock/virtual_clock.h"
#include "host/log/trace_log.h"
#include "host/screen/png_shots.h"
#include "host/speaker/silent_speaker.h"
#include "host/headless/script.h"
#include "host/speaker/wav_speaker.h"
#include "platform/errors.h"

namespace kav {

namespace {

// After its script has ended a run is expected to end soon; one that keeps waiting this long in
// virtual time would otherwise never stop.
constexpr double time_allowed_after_script = 3600.0;
// A wait without a deadline still lets time pass in steps, so that the platform can end the run.
constexpr double longest_step = 1.0;

}  // namespace

struct HeadlessHost::Impl {
    Impl(std::istream& script_stream, HeadlessOptions opts)
        : script(script_stream, opts.script_name),
          options(std::move(opts)),
          clock(options.start_time_of_day, [this](VirtualClock&, double deadline) { wait_until(deadline); }),
          shots(options.shots_dir, options.files),
          log(clock, options.trace, options.trace_name, options.console),
          locks(options.locks) {
        if (!options.wav_file.empty()) sound.emplace(options.wav_file, options.wav_limit, options.wav_fd);
    }

    ScriptReader script;
    HeadlessOptions options;
    VirtualClock clock;
    PngShots shots;
    TraceLog log;
    std::optional<WavRecorder> sound;
    SilentSpeaker silent;
    HostInput* input = nullptr;
    double wait_end = 0;  // end of the script's pending "wait"
    bool script_ended = false;
    double script_end_time = 0;
    LockState locks;
    bool finished = false;

    double now() { return clock.now(); }

    void deliver(const ScriptCommand& command) {
        if (input == nullptr) return;
        if (const auto* press = std::get_if<PressCommand>(&command)) {
            locks = locks_after(press->key, locks);
            input->key_pressed(key_event(press->key, locks));
        } else if (const auto* click = std::get_if<ClickCommand>(&command)) {
            input->pointer_pressed(click->x, click->y);
        }
    }

    // Runs script commands until one gives the program something to react to (a key, the end).
    // Returns true if wait_until should return to its caller.
    bool run_next_command() {
        std::optional<ScriptCommand> command = script.next();
        if (!command) {
            script_ended = true;
            script_end_time = now();
            if (input != nullptr) input->close_requested();
            return true;
        }
        if (const auto* wait = std::get_if<WaitCommand>(&*command)) {
            wait_end = now() + wait->seconds;
            return false;
        }
        if (std::holds_alternative<PressCommand>(*command) || std::holds_alternative<ClickCommand>(*command)) {
            deliver(*command);
            // Presses and clicks with no wait between them are typed ahead: all of them reach
            // the keyboard at this instant, before the program takes its next step.
            while (script.next_is_input()) deliver(*script.next());
            return true;
        }
        shots.take(std::get<ShotCommand>(*command).name);
        return false;
    }

    // The script drives the clock: time passes to the deadline, or to the script's next press.
    void run_script_until(double deadline) {
        if (!(deadline > now())) return;
        if (script_ended) {
            if (now() - script_end_time > time_allowed_after_script) {
                throw FatalError(program_message("the script has ended, but the program keeps running"));
            }
            clock.advance_to(std::isfinite(deadline) ? deadline : now() + longest_step);
            return;
        }
        for (;;) {
            if (wait_end > now()) {
                clock.advance_to(std::min(deadline, wait_end));
                if (now() >= deadline) return;
            }
            if (run_next_command()) return;
        }
    }

    void wait_until(double deadline) {
        run_script_until(deadline);
        if (sound) sound->advance(now());
    }

    HostSpeaker& speaker() {
        if (sound) return *sound;
        return silent;
    }
};

HeadlessHost::HeadlessHost(std::istream& script, HeadlessOptions options)
    : impl_(std::make_unique<Impl>(script, std::move(options))) {}

HeadlessHost::~HeadlessHost() = default;

HostServices HeadlessHost::services() { return {impl_->clock, impl_->shots, impl_->speaker(), *this, impl_->log}; }

void HeadlessHost::attach_input(HostInput& input) { impl_->input = &input; }
void HeadlessHost::detach_input(HostInput&) { impl_->input = nullptr; }

// Input comes only with the passing of virtual time, so there is never any waiting here.
void HeadlessHost::poll() {}

LockState HeadlessHost::locks() { return impl_->locks; }
void HeadlessHost::set_locks(LockState locks) { impl_->locks = locks; }

void HeadlessHost::finish() {
    if (impl_->finished) return;
    impl_->finished = true;
    std::optional<FatalError> failure;
    try {
        impl_->log.finish();
    } catch (const FatalError& error) {
        failure = error;
    }
    try {
        if (impl_->sound) impl_->sound->finish(impl_->now());
    } catch (const FatalError& error) {
        if (!failure) failure = error;
    }
    if (failure) throw *failure;
}

void HeadlessHost::advance_clock(double time) { impl_->clock.advance_to(time); }
void HeadlessHost::take_shot(const std::string& name) { impl_->shots.take(name); }

double HeadlessHost::now() { return impl_->clock.now(); }

const std::string& HeadlessHost::console() const { return impl_->log.console(); }

}  // namespace kav
