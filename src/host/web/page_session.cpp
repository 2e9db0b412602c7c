#include "host/web/page_session.h"

#include "host/browser/browser_session.h"
#include "platform/display.h"

namespace kav {

namespace {

// How long a replay that skips its waits runs before the browser gets its thread for a moment.
constexpr double hurried_yield = 0.05;

}  // namespace

PageRecordingOutput::int_type PageRecordingOutput::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

std::streamsize PageRecordingOutput::xsputn(const char* data, std::streamsize size) {
    pending_.append(data, static_cast<std::size_t>(size));
    return size;
}

int PageRecordingOutput::sync() {
    if (!pending_.empty()) kav_record_text(pending_.data(), static_cast<int>(pending_.size()));
    pending_.clear();
    return 0;
}

PageReplayOutputs::PageReplayOutputs(WebHost& page, bool keep_shots)
    : page_(page), page_services_(page.services()), keep_shots_(keep_shots) {}

HostServices PageReplayOutputs::services() { return {page_, *this, *this, *this, page_services_.log}; }

void PageReplayOutputs::attach_display(const Display& display) {
    display_ = &display;
    page_services_.screen.attach_display(display);
}

void PageReplayOutputs::detach_display(const Display& display) {
    page_services_.screen.detach_display(display);
    display_ = nullptr;
}

void PageReplayOutputs::screen_changed() { page_services_.screen.screen_changed(); }
void PageReplayOutputs::text_printed(int row, int column, std::string_view utf8) {
    page_services_.screen.text_printed(row, column, utf8);
}
// A replay that skips its waits runs ahead of the page's clock: its tones would sound late.
void PageReplayOutputs::tone(int hz, double start, double end) {
    if (!hurried_) page_services_.speaker.tone(hz, start, end);
}
void PageReplayOutputs::silence(double at) {
    if (!hurried_) page_services_.speaker.silence(at);
}
void PageReplayOutputs::attach_input(HostInput&) { page_.attach_input(player_); }
void PageReplayOutputs::detach_input(HostInput&) { page_.detach_input(player_); }
void PageReplayOutputs::poll() { page_.poll(); }
LockState PageReplayOutputs::locks() { return page_.locks(); }
void PageReplayOutputs::set_locks(LockState locks) { page_.set_locks(locks); }

// The page sleeps until the recorded moment. Once the player has asked to skip the waits, the
// rest runs as fast as the page can, silent, giving the browser its thread now and then so
// that the screen is shown and the page answers.
void PageReplayOutputs::advance_clock(double time) {
    if (!hurried_) hurried_ = kav_replay_hurried() != 0;
    if (hurried_) {
        const double at = page_.now();
        if (at - last_yield_ > hurried_yield) {
            page_.wait_until(at + hurried_yield / 10);
            last_yield_ = page_.now();
        }
        return;
    }
    while (page_.now() < time) {
        page_.wait_until(time);
        if (kav_replay_hurried() != 0) {
            hurried_ = true;
            page_services_.speaker.silence(page_.now());
            return;
        }
    }
}

void PageReplayOutputs::take_shot(const std::string& name) {
    if (!keep_shots_ || display_ == nullptr) return;
    display_->render(rgb_);
    rgba_.resize(rgb_.size() * 4);
    for (std::size_t i = 0; i < rgb_.size(); ++i) {
        const std::uint32_t p = rgb_[i];
        rgba_[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
        rgba_[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba_[i * 4 + 2] = static_cast<std::uint8_t>(p);
        rgba_[i * 4 + 3] = 0xFF;
    }
    kav_replay_shot(name.c_str(), rgba_.data(), display_->width(), display_->height());
}

}  // namespace kav
