/*
 * Turns tones and melodies into timed sounds on the host's speaker and holds the caller back as
 * the mode demands. Each sound passes through append, which places it directly behind the one
 * before. Background mode waits for room before appending, while foreground mode appends first and
 * then waits for the sound's turn. The queued starts and the end of the last sound carry the
 * schedule from one call to the next, until stop resets both.
 */
#include "platform/speaker.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/melody.h"

namespace kav {

Speaker::Speaker(HostClock& clock, HostSpeaker& speaker, HostLog& log) : clock_(clock), speaker_(speaker), log_(log) {}

std::size_t Speaker::waiting_places() {
    // Starts are stored in ascending order, so dropping from the front is enough; a sound starting
    // exactly now no longer waits.
    const double now = clock_.now();
    while (!waiting_starts_.empty() && waiting_starts_.front() <= now) waiting_starts_.pop_front();
    return waiting_starts_.size();
}

void Speaker::wait_until(double moment) {
    // The clock is read again after each wait, so one that returns early is repeated, and counted
    // again.
    while (clock_.now() < moment) {
        clock_.wait_until(moment);
        ++waits_;
    }
}

void Speaker::wait_for_room(std::size_t places) {
    // With 37 places waiting, a note needing 2 gives 39 > 38, so this waits for the front sound to
    // begin. Requests are 1 or 2 places, so the queue is never empty here.
    while (waiting_places() + places > queue_places) {
        clock_.wait_until(waiting_starts_.front());
        ++waits_;
    }
}

double Speaker::append(int hz, double seconds) {
    // A sound follows the one before it directly, as the speaker's queue plays it, however late
    // the host wakes from waiting for that one to end.
    const double start = std::max(clock_.now(), sound_end_);
    sound_end_ = start + seconds;
    waiting_starts_.push_back(start);
    if (hz > 0) speaker_.tone(hz, start, sound_end_);
    return start;
}

void Speaker::trace_tone(int hz, double ticks, double start) {
    char line[64];
    std::snprintf(line, sizeof line, "tone %d %.3f %.3f", hz, ticks, start);
    log_.trace(line);
}

void Speaker::play_tone(int hz, float ticks) {
    // Written as a negation so that NaN also counts as no length.
    if (!(ticks > 0)) {
        log_.trace("silence");
        stop();
        return;
    }
    if (background_) wait_for_room(1);
    const double start = append(hz, ticks_to_seconds(ticks));
    wait_for_turn(start);
    trace_tone(hz, ticks, start);
}

void Speaker::play_melody(std::string_view text) {
    log_.trace("melody \"" + std::string(text) + "\"");
    for (const MelodyEntry& entry : parse_melody(text)) {
        switch (entry.kind) {
            case MelodyEntry::Kind::background:
                background_ = true;
                break;
            case MelodyEntry::Kind::note: {
                // Both places are reserved before the first append, so the note and its closing
                // silence go in together.
                if (background_) wait_for_room(2);
                const double sounding = entry.seconds * note_sounding_part;
                const double start = append(entry.hz, sounding);
                append(0, entry.seconds - sounding);
                wait_for_turn(start);
                trace_tone(entry.hz, sounding * ticks_per_second, start);
                break;
            }
            case MelodyEntry::Kind::rest: {
                if (background_) wait_for_room(1);
                wait_for_turn(append(0, entry.seconds));
                break;
            }
        }
    }
    // The loop waits only for each entry's start, so the last one still has to run out.
    if (!background_) wait_until(sound_end_);
}

void Speaker::stop() {
    const double now = clock_.now();
    speaker_.silence(now);
    waiting_starts_.clear();
    // Without this the next sound would be scheduled behind the dropped ones.
    sound_end_ = now;
}

}  // namespace kav
