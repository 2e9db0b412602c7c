#include "platform/pc.h"

#include <cmath>
#include <string>

#include "platform/clock.h"
#include "platform/due_handlers.h"
#include "platform/code_page_437.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/retrace.h"
#include "platform/speaker.h"

namespace kav {

namespace {

// Handler numbers: the close request first, then the hot keys in the order of registration.
constexpr int close_handler = 0;
int hot_key_handler(int hot_key) { return hot_key + 1; }

const char* mode_name(ScreenMode mode) {
    switch (mode) {
        case ScreenMode::title: return "title";
        case ScreenMode::game: return "game";
        case ScreenMode::text: break;
    }
    return "text";
}

// The host's screen and keyboard from the PC's start to its end: attached before anything else
// is asked of the host, let go of (the keyboard first) once everything after it is gone.
class Attachment {
public:
    Attachment(HostServices host, HostInput& input, const Display& display)
        : host_(host), input_(input), display_(display) {
        host_.screen.attach_display(display_);
        host_.keyboard.attach_input(input_);
    }
    ~Attachment() {
        host_.keyboard.detach_input(input_);
        host_.screen.detach_display(display_);
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    HostServices host_;
    HostInput& input_;
    const Display& display_;
};

}  // namespace

struct Pc::Impl final : HostInput {
    Impl(Pc& pc, HostServices host, PcOptions options)
        : host(host),
          display(std::move(options.fonts)),
          attachment(host, *this, display),
          clock(host.clock.start_time_of_day()),
          speaker(host.clock, host.speaker, host.log),
          keyboard(host.keyboard.locks()),
          random(options.random ? std::move(options.random) : make_standard_random()),
          picture_path(std::move(options.picture_path)),
          last_generation(display.generation()) {
        handlers.set(close_handler, [&pc] { pc.end_program(0); });
    }

    void key_pressed(const KeyEvent& key) override {
        if (const std::optional<int> hot_key = keyboard.press(key)) handlers.make_due(hot_key_handler(*hot_key));
    }

    void pointer_pressed(int x, int y) override {
        for (const KeyText& key : keys_at(pointer_targets, x, y)) keyboard.type(key);
    }

    void close_requested() override {
        if (!handlers.is_due(close_handler)) handlers.make_due(close_handler);
    }

    // The start of every operation: input that has arrived, then the handlers it made due.
    // Gives the step's number; the operations of a handler run here are steps of their own.
    std::uint64_t begin_step() {
        const std::uint64_t step = ++steps;
        host.keyboard.poll();
        handlers.run_due();
        return step;
    }

    // Whether the idle() begun as `step` follows an idle() and a read_key() that found no key,
    // with nothing else between and no key waiting now: a loop that only waits for a key, which
    // nothing but input can end.
    bool waits_for_key_only(std::uint64_t step) const {
        return steps == step && no_key_found_at + 1 == step && idle_ended_at + 2 == step && keyboard.empty();
    }

    // The end of every display operation.
    void notice_screen() {
        const std::uint64_t generation = display.generation();
        if (generation != last_generation) {
            last_generation = generation;
            host.screen.screen_changed();
        }
    }

    void console(const std::string& utf8) {
        if (!utf8.empty()) host.log.console_output(utf8);
    }

    // What a print operation puts on a graphics screen, for a host that reads it out.
    template <typename Print>
    void print(std::string_view cp437, Print print) {
        const int row = display.cursor_row();
        const int column = display.cursor_column();
        console(print());
        if (display.mode() != ScreenMode::text && !cp437.empty()) host.screen.text_printed(row, column, cp437_to_utf8(cp437));
    }

    void trace_palette(int attribute, std::int32_t value) {
        host.log.trace("palette " + std::to_string(attribute) + " " + std::to_string(value));
    }

    HostServices host;
    Display display;
    Attachment attachment;
    Clock clock;
    Speaker speaker;
    Keyboard keyboard;
    DueHandlers handlers;
    std::unique_ptr<RandomSource> random;
    std::vector<std::filesystem::path> picture_path;
    std::uint64_t last_generation;
    std::vector<PointerTarget> pointer_targets;
    // The end of the last frame, and the waits of idle() and the speaker up to then: a frame that
    // follows it with no other wait between is timed from it, not from the moment it is asked for.
    double frame_end = 0;
    std::uint64_t waits_at_frame_end = 0;
    bool frame_ended = false;
    std::uint64_t idles = 0;
    // Steps begun, the last read_key() that found no key and the step count at the end of the
    // last idle(); the two start out of reach of the first steps.
    std::uint64_t steps = 2;
    std::uint64_t no_key_found_at = 0;
    std::uint64_t idle_ended_at = 0;

    std::uint64_t other_waits() const { return idles + speaker.waits(); }

    // When a frame asked for now ends. Frames follow one another on the retrace's beat: the time
    // a real-time host spends drawing and oversleeping a frame is taken from the next one, so an
    // animation lasts as long on every host. After any other wait, or once a frame has run over
    // a whole period, the beat starts afresh. A host whose period is not the retrace's (a
    // recording made when the window paced frames by its monitor) times each frame from the
    // moment it is asked for, as it was then.
    double next_frame_end(double now, double period) const {
        const bool on_beat = frame_ended && period == retrace_period && waits_at_frame_end == other_waits() &&
                             now >= frame_end && now - frame_end < period;
        return (on_beat ? frame_end : now) + period;
    }
};

Pc::Pc(HostServices host, PcOptions options) : impl_(std::make_unique<Impl>(*this, host, std::move(options))) {}

// However the run leaves the program, by its end or through an error on the way, the speaker
// falls silent: sound still queued would otherwise go on after the program. Then the host
// learns that the screen it was given is about to go (the attachment, as the rest goes).
Pc::~Pc() {
    if (impl_->speaker.sound_end() > impl_->host.clock.now()) impl_->speaker.stop();
}

// Display: each operation is one step, then the host learns whether the picture changed.

void Pc::set_screen_mode(ScreenMode mode) {
    impl_->begin_step();
    impl_->display.set_screen_mode(mode);
    impl_->pointer_targets.clear();
    impl_->host.log.trace(std::string("mode ") + mode_name(mode));
    impl_->notice_screen();
}

void Pc::set_palette(int attribute, std::int32_t value) {
    impl_->begin_step();
    impl_->display.set_palette(attribute, value);
    impl_->trace_palette(attribute, value);
    impl_->notice_screen();
}

void Pc::reset_palette() {
    impl_->begin_step();
    impl_->display.reset_palette();
    impl_->notice_screen();
}

void Pc::set_text_colour(int foreground) {
    impl_->begin_step();
    impl_->display.set_text_colour(foreground);
    impl_->notice_screen();
}

void Pc::set_text_colour(int foreground, int background) {
    impl_->begin_step();
    impl_->display.set_text_colour(foreground, background);
    // In the title mode the background colour is the palette of attribute 0.
    if (impl_->display.mode() == ScreenMode::title) impl_->trace_palette(0, background);
    impl_->notice_screen();
}

void Pc::locate(int row, int column) {
    impl_->begin_step();
    impl_->display.locate(row, column);
}

void Pc::locate(int column) {
    impl_->begin_step();
    impl_->display.locate(column);
}

int Pc::text_colour() {
    impl_->begin_step();
    return impl_->display.text_colour();
}

int Pc::cursor_column() {
    impl_->begin_step();
    return impl_->display.cursor_column();
}

void Pc::print_text(std::string_view cp437, bool line_end) {
    impl_->begin_step();
    impl_->print(cp437, [&] { return impl_->display.print_text(cp437, line_end); });
    impl_->notice_screen();
}

void Pc::print_number(int n, bool line_end) {
    impl_->begin_step();
    impl_->print(number_form(n), [&] { return impl_->display.print_number(n, line_end); });
    impl_->notice_screen();
}

void Pc::print_formatted(std::string_view picture, int n) {
    impl_->begin_step();
    impl_->print(formatted_text(picture, n), [&] { return impl_->display.print_formatted(picture, n); });
    impl_->notice_screen();
}

void Pc::draw_line(int x1, int y1, int x2, int y2, int colour) {
    impl_->begin_step();
    impl_->display.draw_line(x1, y1, x2, y2, colour);
    impl_->notice_screen();
}

void Pc::draw_box(int x1, int y1, int x2, int y2, int colour) {
    impl_->begin_step();
    impl_->display.draw_box(x1, y1, x2, y2, colour);
    impl_->notice_screen();
}

void Pc::fill_box(int x1, int y1, int x2, int y2, int colour) {
    impl_->begin_step();
    impl_->display.fill_box(x1, y1, x2, y2, colour);
    impl_->notice_screen();
}

void Pc::draw_circle(int x, int y, int r, int colour) {
    impl_->begin_step();
    impl_->display.draw_circle(x, y, r, colour);
    impl_->notice_screen();
}

void Pc::flood_fill(int x, int y, int paint, int border) {
    impl_->begin_step();
    impl_->display.flood_fill(x, y, paint, border);
    impl_->notice_screen();
}

void Pc::copy_page(int from, int to) {
    impl_->begin_step();
    impl_->display.copy_page(from, to);
    impl_->notice_screen();
}

void Pc::put_image(int x, int y, const PictureStore& store) {
    impl_->begin_step();
    impl_->display.put_image(x, y, store);
    impl_->notice_screen();
}

void Pc::clear_screen() {
    impl_->begin_step();
    impl_->display.clear_screen();
    impl_->notice_screen();
}

// Speaker

void Pc::play_tone(int frequency, float duration) {
    impl_->begin_step();
    impl_->speaker.play_tone(frequency, duration);
}

void Pc::play_melody(std::string_view text) {
    impl_->begin_step();
    impl_->speaker.play_melody(text);
}

// Clock and random numbers

float Pc::timer_seconds() {
    impl_->begin_step();
    return impl_->clock.timer_seconds(impl_->host.clock.now());
}

void Pc::randomize(float seed) {
    impl_->begin_step();
    impl_->random->seed(seed);
}

float Pc::random_unit() {
    impl_->begin_step();
    return impl_->random->next();
}

// Keyboard

KeyText Pc::read_key() {
    const std::uint64_t step = impl_->begin_step();
    KeyText key = impl_->keyboard.read();
    if (!key.empty()) {
        impl_->host.log.trace("key " + key_code(key));
    } else if (impl_->steps == step) {
        impl_->no_key_found_at = step;
    }
    return key;
}

void Pc::hot_key(std::uint8_t key_state, std::uint8_t scan_code, Handler handler) {
    impl_->begin_step();
    impl_->handlers.set(hot_key_handler(impl_->keyboard.add_hot_key(key_state, scan_code)), std::move(handler));
}

std::uint8_t Pc::key_flags() {
    impl_->begin_step();
    return impl_->keyboard.flags();
}

void Pc::set_key_flags(std::uint8_t flags) {
    impl_->begin_step();
    impl_->keyboard.set_flags(flags);
    impl_->host.keyboard.set_locks(locks_of(flags));
    impl_->host.log.trace("locks " + lock_list(flags));
}

void Pc::set_pointer_targets(std::vector<PointerTarget> targets) { impl_->pointer_targets = std::move(targets); }

void Pc::on_close_request(Handler handler) {
    impl_->begin_step();
    impl_->handlers.set(close_handler, std::move(handler));
}

// Picture files

void Pc::load_picture(const std::string& name, PictureStore& store) {
    impl_->begin_step();
    kav::load_picture(name, store, impl_->picture_path);
}

// Waiting

// A loop that only waits for a key sees nothing of the clock: its host may sleep through the
// ticks until input comes, and the key is read when it arrives all the same.
void Pc::idle() {
    const std::uint64_t step = impl_->begin_step();
    HostClock& host = impl_->host.clock;
    const double tick = impl_->clock.next_tick_after(host.now());
    if (impl_->waits_for_key_only(step)) {
        host.wait_for_input(tick);
    } else {
        host.wait_until(tick);
    }
    ++impl_->idles;
    impl_->handlers.run_due();
    impl_->idle_ended_at = impl_->steps;
}

void Pc::show_frame() {
    impl_->begin_step();
    impl_->notice_screen();
    HostClock& host = impl_->host.clock;
    const double now = host.now();
    const double frame_end = impl_->next_frame_end(now, host.frame_period());
    while (host.now() < frame_end) host.wait_until(frame_end);
    impl_->frame_end = frame_end;
    impl_->waits_at_frame_end = impl_->other_waits();
    impl_->frame_ended = true;
    impl_->handlers.run_due();
}

void Pc::end_program(int status) {
    impl_->speaker.stop();
    impl_->host.log.trace("exit " + std::to_string(status));
    throw ProgramEnd{status};
}

const Display& Pc::display() const { return impl_->display; }

}  // namespace kav
