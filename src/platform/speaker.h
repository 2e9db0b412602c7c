#pragma once
// The PC speaker with its queue of 38 places. A tone takes one place, a melody note two (the
// sounding 7/8 and the closing 1/8 silence). A place counts as waiting until its sound begins;
// only waiting places fill the queue.
//
// Foreground mode (the start): a tone waits until the sound before it has ended, starts and the
// call returns at once; a melody returns when its last note has ended. Background mode (from the
// first "MB" on, for the rest of the run): sound is queued after the sound already queued, and
// the call returns as soon as it is queued, waiting only for room.
//
// Waiting here uses the host's clock alone: no hot key runs inside a speaker operation.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/host.h"

namespace kav {

class Speaker {
public:
    static constexpr std::size_t queue_places = 38;

    // Waits on `clock`, sounds through `speaker`, traces to `log`.
    Speaker(HostClock& clock, HostSpeaker& speaker, HostLog& log);

    // `ticks` in clock ticks. A length of 0 (or less) silences at once and drops every waiting
    // sound, whatever the frequency. A frequency of 0 or less with a length is a pause.
    void play_tone(int hz, float ticks);
    void play_melody(std::string_view text);
    // Silences at once and forgets all waiting sound (the end of the program).
    void stop();

    bool background() const { return background_; }
    // Places taken by sound that has not begun yet.
    std::size_t waiting_places();
    // Host time at which all queued sound has ended.
    double sound_end() const { return sound_end_; }
    // How many times the speaker has waited on the host's clock.
    std::uint64_t waits() const { return waits_; }

private:
    void wait_until(double moment);
    void wait_for_room(std::size_t places);
    // Foreground: a sound is handed to the host as soon as it is played, and only then does the
    // speaker wait for its turn (the end of the sound before). Every moment the game sees stays
    // the same, but the host knows the following sound a whole sound ahead and can place it
    // without a lead of its own.
    void wait_for_turn(double start) {
        if (!background_) wait_until(start);
    }
    // Queues a sound (or a silence for hz <= 0) after what is queued; gives its start.
    double append(int hz, double seconds);
    void trace_tone(int hz, double ticks, double start);

    HostClock& clock_;
    HostSpeaker& speaker_;
    HostLog& log_;
    bool background_ = false;
    std::deque<double> waiting_starts_;  // start of each waiting place, in order
    double sound_end_ = 0;
    std::uint64_t waits_ = 0;
};

}  // namespace kav
