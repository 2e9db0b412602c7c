#include "platform/speaker.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/melody.h"

namespace kav {

Speaker::Speaker(Host& host) : host_(host) {}

std::size_t Speaker::waiting_places() {
    const double now = host_.now();
    while (!waiting_starts_.empty() && waiting_starts_.front() <= now) waiting_starts_.pop_front();
    return waiting_starts_.size();
}

bool Speaker::wait_until_quiet() {
    bool waited = false;
    while (host_.now() < sound_end_) {
        host_.wait_until(sound_end_);
        ++waits_;
        waited = true;
    }
    return waited;
}

void Speaker::wait_for_room(std::size_t places) {
    while (waiting_places() + places > queue_places) {
        host_.wait_until(waiting_starts_.front());
        ++waits_;
    }
}

bool Speaker::wait_for_turn(std::size_t places) {
    if (background_) {
        wait_for_room(places);
        return false;
    }
    return wait_until_quiet();
}

double Speaker::append(int hz, double seconds, bool follows) {
    // A sound that waited for the one before it follows it directly, as the speaker's queue
    // plays it: the moment the host woke after the end is not the moment the sound begins.
    const double start = follows ? sound_end_ : std::max(host_.now(), sound_end_);
    sound_end_ = start + seconds;
    waiting_starts_.push_back(start);
    if (hz > 0) host_.speaker_tone(hz, start, sound_end_);
    return start;
}

void Speaker::trace_tone(int hz, double ticks, double start) {
    char line[64];
    std::snprintf(line, sizeof line, "tone %d %.3f %.3f", hz, ticks, start);
    host_.trace(line);
}

void Speaker::play_tone(int hz, float ticks) {
    if (!(ticks > 0)) {
        host_.trace("silence");
        stop();
        return;
    }
    const bool follows = wait_for_turn(1);
    const double start = append(hz, ticks_to_seconds(ticks), follows);
    trace_tone(hz, ticks, start);
}

void Speaker::play_melody(std::string_view text) {
    host_.trace("melody \"" + std::string(text) + "\"");
    for (const MelodyEntry& entry : parse_melody(text)) {
        switch (entry.kind) {
            case MelodyEntry::Kind::background:
                background_ = true;
                break;
            case MelodyEntry::Kind::note: {
                const bool follows = wait_for_turn(2);
                const double sounding = entry.seconds * note_sounding_part;
                const double start = append(entry.hz, sounding, follows);
                append(0, entry.seconds - sounding);
                trace_tone(entry.hz, sounding * ticks_per_second, start);
                break;
            }
            case MelodyEntry::Kind::rest:
                append(0, entry.seconds, wait_for_turn(1));
                break;
        }
    }
    if (!background_) wait_until_quiet();
}

void Speaker::stop() {
    const double now = host_.now();
    host_.speaker_silence(now);
    waiting_starts_.clear();
    sound_end_ = now;
}

}  // namespace kav
