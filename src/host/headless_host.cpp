/*
 * Runs the program without a window on a virtual clock that moves only in wait_until() and
 * advance_clock(). Waiting is what drives the script: its commands are carried out as the clock
 * reaches them, with key presses going to the attached input and shots rendered from the attached
 * display. Tones are only collected as they come, and finish() renders them to the sound file in
 * one go. attach() has to precede the first shot, which otherwise throws, and presses made before
 * it reach no one.
 */
#include "host/headless_host.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <variant>
#include <vector>

#include "host/png_writer.h"
#include "host/script.h"
#include "host/tone_renderer.h"
#include "host/wav_writer.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {

namespace {

constexpr int wav_sample_rate = 44100;
// One frame of a 70 Hz screen, the refresh of the PC's graphics modes.
constexpr double headless_frame_period = 1.0 / 70.0;
// After its script has ended a run is expected to end soon; one that keeps waiting this long in
// virtual time would otherwise never stop.
constexpr double time_allowed_after_script = 3600.0;
// A wait without a deadline still lets time pass in steps, so that the platform can end the run.
constexpr double longest_step = 1.0;

struct ScheduledTone {
    int hz;
    double start;
    double end;
};

}  // namespace

// The state behind the host. Times are in seconds on the virtual clock, and `now` never goes back.
struct HeadlessHost::Impl {
    Impl(std::istream& script_stream, HeadlessOptions opts) : script(script_stream), options(std::move(opts)) {}

    ScriptReader script;
    HeadlessOptions options;
    // Neither pointer is owned. Both stay null until attach(), and what they point to must outlive
    // its use here.
    HostInput* input = nullptr;
    const Display* display = nullptr;
    double now = 0;
    // Kept between calls, so a wait longer than one deadline is used up over several.
    double wait_end = 0;  // end of the script's pending "wait"
    bool script_ended = false;
    double script_end_time = 0;
    LockState locks;
    std::vector<ScheduledTone> tones;
    std::string console;
    bool finished = false;
    std::vector<std::uint32_t> pixels;

    void write_trace(std::string_view event) {
        if (options.trace == nullptr) return;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f ", now);
        *options.trace << stamp << event << '\n';
        // Flushed at each event, so the trace is complete up to the last one if the run breaks
        // off.
        options.trace->flush();
    }

    void take_shot(const std::string& name) {
        if (display == nullptr) throw FatalError("shot before the screen exists: " + name);
        // The buffer is a member so that later shots can reuse its memory.
        display->render(pixels);
        const std::filesystem::path dir = options.shots_dir.empty() ? std::filesystem::path(".") : options.shots_dir;
        write_png(dir / (name + ".png"), display->width(), display->height(), pixels);
    }

    // Runs script commands until one gives the program something to react to (a key, the end).
    // Returns true if wait_until should return to its caller.
    bool run_next_command() {
        std::optional<ScriptCommand> command = script.next();
        if (!command) {
            script_ended = true;
            script_end_time = now;
            // The end of the script acts as a request to close, and returning true lets the
            // program respond to it.
            if (input != nullptr) input->close_requested();
            return true;
        }
        if (const auto* wait = std::get_if<WaitCommand>(&*command)) {
            // Counts from the moment the command is reached. Time itself passes in wait_until's
            // loop, so there is nothing to return for yet.
            wait_end = now + wait->seconds;
            return false;
        }
        if (const auto* press = std::get_if<PressCommand>(&*command)) {
            // Updated before the event is built, since a lock key reports the state after its
            // press, and also when no input is attached.
            locks = locks_after(press->key, locks);
            if (input != nullptr) input->key_pressed(key_event(press->key, locks));
            return true;
        }
        take_shot(std::get<ShotCommand>(*command).name);
        // A shot takes no virtual time and gives the program nothing to react to.
        return false;
    }

    void wait_until(double deadline) {
        // Written this way round so that a NaN deadline returns as well.
        if (!(deadline > now)) return;
        if (script_ended) {
            if (now - script_end_time > time_allowed_after_script) {
                throw FatalError("the script has ended, but the program keeps running");
            }
            // Jumping to an infinite deadline would leave the clock infinite for good.
            now = std::isfinite(deadline) ? deadline : now + longest_step;
            return;
        }
        for (;;) {
            if (wait_end > now) {
                // With now 0, a wait until 2 and a deadline of 0.5, the clock stops at 0.5. A
                // later call with deadline 3 moves it to 2 and runs the next command there.
                now = std::min(deadline, wait_end);
                // When the wait ends exactly at the deadline, the next command is left for the
                // next call.
                if (now >= deadline) return;
            }
            // Returns with `now` possibly short of the deadline, so callers cannot take the
            // deadline as reached.
            if (run_next_command()) return;
        }
    }

    void add_tone(int hz, double start, double end) {
        if (end > start) tones.push_back({hz, start, end});
    }

    void silence(double at) {
        // Dropped first, as trimming them would put their end before their start. With `at` 2, a
        // tone from 2 to 4 goes and one from 1 to 3 ends at 2.
        std::erase_if(tones, [at](const ScheduledTone& t) { return t.start >= at; });
        for (ScheduledTone& t : tones) t.end = std::min(t.end, at);
    }

    void write_sound_file() {
        ToneRenderer renderer(wav_sample_rate);
        double run_end = now;
        for (const ScheduledTone& t : tones) {
            renderer.add_tone(t.hz, renderer.position_of(t.start), renderer.position_of(t.end));
            // A tone that outlasts the run lengthens the file, so it is not cut off.
            run_end = std::max(run_end, t.end);
        }
        // Holds the whole run at once, so memory grows with its length: two bytes a sample, 88200
        // a second.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(renderer.position_of(run_end)));
        renderer.render(samples.data(), samples.size());
        write_wav(options.wav_file, samples, wav_sample_rate);
    }
};

HeadlessHost::HeadlessHost(std::istream& script, HeadlessOptions options)
    : impl_(std::make_unique<Impl>(script, std::move(options))) {
    // Read from impl_, because `options` has been moved from by now.
    impl_->locks = impl_->options.locks;
}

// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::attach(HostInput& input, const Display& display) {
    impl_->input = &input;
    impl_->display = &display;
}

double HeadlessHost::now() { return impl_->now; }
double HeadlessHost::start_time_of_day() { return impl_->options.start_time_of_day; }

// Input comes only with the passing of virtual time, so there is never any waiting here.
void HeadlessHost::poll() {}

void HeadlessHost::wait_until(double deadline) { impl_->wait_until(deadline); }

// Nothing to redraw: the display is rendered when a shot is taken.
void HeadlessHost::screen_changed() {}
double HeadlessHost::frame_period() { return headless_frame_period; }

void HeadlessHost::speaker_tone(int hz, double start, double end) { impl_->add_tone(hz, start, end); }
void HeadlessHost::speaker_silence(double at) { impl_->silence(at); }

LockState HeadlessHost::locks() { return impl_->locks; }
// Replaces the whole state, and the next lock key press toggles from there.
void HeadlessHost::set_locks(LockState locks) { impl_->locks = locks; }

void HeadlessHost::console_output(std::string_view utf8) {
    // A copy is kept for console() besides what goes to the stream.
    impl_->console += utf8;
    std::ostream& out = impl_->options.console != nullptr ? *impl_->options.console : std::cout;
    out << utf8;
    out.flush();
}

void HeadlessHost::trace(std::string_view event) { impl_->write_trace(event); }

void HeadlessHost::finish() {
    if (impl_->finished) return;
    // Set before the work, so a second call does nothing even if the first one threw.
    impl_->finished = true;
    if (impl_->options.trace != nullptr) impl_->options.trace->flush();
    if (!impl_->options.wav_file.empty()) impl_->write_sound_file();
}

// A time already passed leaves the clock alone. No script commands run here, even if a wait ends
// in between.
void HeadlessHost::advance_clock(double time) { impl_->now = std::max(impl_->now, time); }
void HeadlessHost::take_shot(const std::string& name) { impl_->take_shot(name); }

const std::string& HeadlessHost::console() const { return impl_->console; }

}  // namespace kav
