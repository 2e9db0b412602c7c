#pragma once
// A host for the platform's own tests: its clock moves only when the platform waits or the test
// moves it, key presses and close requests are scheduled at host times, and everything the
// platform hands over (tones, silences, trace, locks, console) is recorded.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace kav::testing {

struct RecordedTone {
    int hz = 0;
    double start = 0;
    double end = 0;
    double handed_at = 0;  // host time when the platform handed it over
};

class ManualHost final : public HostClock,
                         public HostScreen,
                         public HostSpeaker,
                         public HostKeyboard,
                         public HostLog {
public:
    HostServices services() { return {*this, *this, *this, *this, *this}; }

    // Host state the test sets.
    double time = 0;
    double time_of_day = 12 * 3600.0;
    double frame = 0.02;
    double wakes_late = 0;  // a wait that reaches its deadline returns this much after it
    LockState host_locks;

    // What the platform did.
    std::vector<RecordedTone> tones;
    std::vector<double> silences;
    std::vector<std::string> trace_lines;
    std::vector<double> trace_times;  // host time of each trace line
    std::vector<LockState> locks_set;
    std::string console;
    int screen_changes = 0;
    std::vector<double> wait_deadlines;
    // The deadlines of the waits that were only for input (also in wait_deadlines).
    std::vector<double> input_wait_deadlines;

    void press_at(double at, const KeyEvent& key) { schedule({at, key, false}); }
    // Delivered at the next poll or wait.
    void press(const KeyEvent& key) { press_at(time, key); }
    void close_at(double at) { schedule({at, std::nullopt, true}); }
    // A click or tap at screen pixel (x, y), delivered at the next poll or wait.
    void click(int x, int y) { schedule({time, std::nullopt, false, std::pair{x, y}}); }

    // The trace lines that start with `kind`.
    std::vector<std::string> events(std::string_view kind) const {
        std::vector<std::string> found;
        for (const std::string& line : trace_lines) {
            if (line.compare(0, kind.size(), kind) == 0) found.push_back(line);
        }
        return found;
    }

    void attach_input(HostInput& input) override { input_ = &input; }
    void attach_display(const Display&) override {}
    double now() override { return time; }
    double start_time_of_day() override { return time_of_day; }
    void poll() override { deliver_due(); }
    // Jumps to the deadline, or only to the next scheduled input when that comes first.
    void wait_until(double deadline) override {
        wait_deadlines.push_back(deadline);
        const auto first = std::min_element(scheduled_.begin(), scheduled_.end(),
                                            [](const Scheduled& a, const Scheduled& b) { return a.at < b.at; });
        const double until = (first != scheduled_.end() && first->at < deadline) ? first->at : deadline;
        time = std::max(time, until == deadline ? until + wakes_late : until);
        deliver_due();
    }
    void wait_for_input(double deadline) override {
        input_wait_deadlines.push_back(deadline);
        wait_until(deadline);
    }
    void screen_changed() override { ++screen_changes; }
    double frame_period() override { return frame; }
    void tone(int hz, double start, double end) override { tones.push_back({hz, start, end, time}); }
    void silence(double at) override { silences.push_back(at); }
    LockState locks() override { return host_locks; }
    void set_locks(LockState locks) override {
        host_locks = locks;
        locks_set.push_back(locks);
    }
    void console_output(std::string_view utf8) override { console += utf8; }
    void trace(std::string_view event) override {
        trace_lines.emplace_back(event);
        trace_times.push_back(time);
    }

private:
    struct Scheduled {
        double at;
        std::optional<KeyEvent> key;
        bool close;
        std::optional<std::pair<int, int>> point = std::nullopt;
    };

    void schedule(Scheduled event) {
        // Stable: events of the same time arrive in the order they were scheduled.
        const auto place = std::upper_bound(scheduled_.begin(), scheduled_.end(), event.at,
                                            [](double at, const Scheduled& s) { return at < s.at; });
        scheduled_.insert(place, event);
    }

    void deliver_due() {
        while (input_ != nullptr && !scheduled_.empty() && scheduled_.front().at <= time) {
            const Scheduled event = scheduled_.front();
            scheduled_.erase(scheduled_.begin());
            if (event.key) {
                input_->key_pressed(*event.key);
            } else if (event.point) {
                input_->pointer_pressed(event.point->first, event.point->second);
            } else {
                input_->close_requested();
            }
        }
    }

    HostInput* input_ = nullptr;
    std::vector<Scheduled> scheduled_;
};

// Key presses as a PC keyboard reports them.
namespace keys {
inline KeyEvent key(std::uint8_t scan, std::uint8_t character) { return KeyEvent{scan, character}; }
inline KeyEvent with_alt(KeyEvent k) { k.alt = true; return k; }
inline KeyEvent with_ctrl(KeyEvent k) { k.ctrl = true; return k; }
inline KeyEvent with_shift(KeyEvent k) { k.shift = true; return k; }
inline KeyEvent keypad(std::uint8_t scan, std::uint8_t digit) { KeyEvent k{scan, digit}; k.keypad = true; return k; }
inline const KeyEvent e{0x12, 'e'};
inline const KeyEvent s{0x1F, 's'};
inline const KeyEvent c{0x2E, 'c'};
inline const KeyEvent five{0x06, '5'};
inline const KeyEvent left{0x4B, 0};
inline const KeyEvent insert{0x52, 0};
inline const KeyEvent caps_lock{0x3A, 0};
inline const KeyEvent num_lock{0x45, 0};
inline const KeyEvent scroll_lock{0x46, 0};
inline const KeyEvent alt_e = with_alt(e);
inline const KeyEvent alt_s = with_alt(s);
}  // namespace keys

}  // namespace kav::testing
