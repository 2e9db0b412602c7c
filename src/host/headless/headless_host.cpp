#include "host/headless/headless_host.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <variant>
#include <vector>

#include "host/fd_writer.h"
#include "host/png_writer.h"
#include "host/printable.h"
#include "host/headless/script.h"
#include "host/headless/wav_recorder.h"
#include "host/utf8_path.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/retrace.h"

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
        : script(script_stream, opts.script_name), options(std::move(opts)) {}

    ScriptReader script;
    HeadlessOptions options;
    HostInput* input = nullptr;
    const Display* display = nullptr;
    double now = 0;
    double wait_end = 0;  // end of the script's pending "wait"
    bool script_ended = false;
    double script_end_time = 0;
    LockState locks;
    std::optional<WavRecorder> sound;
    std::string console;
    bool finished = false;
    std::vector<std::uint32_t> pixels;

    void write_trace(std::string_view event) {
        if (options.trace == nullptr) return;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f ", now);
        *options.trace << stamp << event << '\n';
        options.trace->flush();
        check_trace();
    }

    // A trace that cannot be written ends the run; the trace is given up, so that the way out
    // (which traces its exit) does not fail again.
    void check_trace() {
        if (options.trace == nullptr || *options.trace) return;
        const std::string reason = write_failure_reason(*options.trace);
        options.trace = nullptr;
        throw FatalError(program_message("cannot write the trace " + options.trace_name + reason));
    }

    void take_shot(const std::string& name) {
        if (display == nullptr) throw FatalError(program_message("shot without a screen: " + printable(name)));
        const std::filesystem::path dir = options.shots_dir.empty() ? std::filesystem::path(".") : options.shots_dir;
        const std::filesystem::path file = shot_file(dir, name);
        display->render(pixels);
        const RunFiles none;
        (options.files != nullptr ? *options.files : none).write_shot(file, [&](std::FILE* out) {
            write_png(out, file, display->width(), display->height(), pixels);
        });
    }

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
            script_end_time = now;
            if (input != nullptr) input->close_requested();
            return true;
        }
        if (const auto* wait = std::get_if<WaitCommand>(&*command)) {
            wait_end = now + wait->seconds;
            return false;
        }
        if (std::holds_alternative<PressCommand>(*command) || std::holds_alternative<ClickCommand>(*command)) {
            deliver(*command);
            // Presses and clicks with no wait between them are typed ahead: all of them reach
            // the keyboard at this instant, before the program takes its next step.
            while (script.next_is_input()) deliver(*script.next());
            return true;
        }
        take_shot(std::get<ShotCommand>(*command).name);
        return false;
    }

    void wait_until(double deadline) {
        if (!(deadline > now)) return;
        if (script_ended) {
            if (now - script_end_time > time_allowed_after_script) {
                throw FatalError(program_message("the script has ended, but the program keeps running"));
            }
            now = std::isfinite(deadline) ? deadline : now + longest_step;
            return;
        }
        for (;;) {
            if (wait_end > now) {
                now = std::min(deadline, wait_end);
                if (now >= deadline) return;
            }
            if (run_next_command()) return;
        }
    }

};

HeadlessHost::HeadlessHost(std::istream& script, HeadlessOptions options)
    : impl_(std::make_unique<Impl>(script, std::move(options))) {
    impl_->locks = impl_->options.locks;
    if (!impl_->options.wav_file.empty()) impl_->sound.emplace(impl_->options.wav_file, impl_->options.wav_limit, impl_->options.wav_fd);
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::attach(HostInput& input, const Display& display) {
    impl_->input = &input;
    impl_->display = &display;
}

void HeadlessHost::detach() {
    impl_->input = nullptr;
    impl_->display = nullptr;
}

double HeadlessHost::now() { return impl_->now; }
double HeadlessHost::start_time_of_day() { return impl_->options.start_time_of_day; }

// Input comes only with the passing of virtual time, so there is never any waiting here.
void HeadlessHost::poll() {}

void HeadlessHost::wait_until(double deadline) {
    impl_->wait_until(deadline);
    if (impl_->sound) impl_->sound->advance(impl_->now);
}

void HeadlessHost::screen_changed() {}
double HeadlessHost::frame_period() { return retrace_period; }

void HeadlessHost::speaker_tone(int hz, double start, double end) {
    if (impl_->sound) impl_->sound->tone(hz, start, end);
}
void HeadlessHost::speaker_silence(double at) {
    if (impl_->sound) impl_->sound->silence(at);
}

LockState HeadlessHost::locks() { return impl_->locks; }
void HeadlessHost::set_locks(LockState locks) { impl_->locks = locks; }

void HeadlessHost::console_output(std::string_view utf8) {
    impl_->console += utf8;
    std::ostream& out = impl_->options.console != nullptr ? *impl_->options.console : std::cout;
    if (!out) return;  // told once already
    out << utf8;
    out.flush();
    // A reader that has gone (a closed pipe) ends the run, its outputs finished on the way out.
    if (!out) throw FatalError(program_message("cannot write the standard output"));
}

void HeadlessHost::trace(std::string_view event) { impl_->write_trace(event); }

void HeadlessHost::finish() {
    if (impl_->finished) return;
    impl_->finished = true;
    std::optional<FatalError> failure;
    try {
        if (impl_->options.trace != nullptr) {
            impl_->options.trace->flush();
            impl_->check_trace();
        }
    } catch (const FatalError& error) {
        failure = error;
    }
    try {
        if (impl_->sound) impl_->sound->finish(impl_->now);
    } catch (const FatalError& error) {
        if (!failure) failure = error;
    }
    if (failure) throw *failure;
}

void HeadlessHost::advance_clock(double time) { impl_->now = std::max(impl_->now, time); }
void HeadlessHost::take_shot(const std::string& name) { impl_->take_shot(name); }

const std::string& HeadlessHost::console() const { return impl_->console; }

}  // namespace kav
