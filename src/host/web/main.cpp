// Kavorimentas in a browser page: a click, tap or key starts a run (recorded, if the player
// asked for that) or a recording the player opens starts its replay; the end of a run leaves its
// last screen (the closing notice) on the page, and the next fresh click, tap or key starts a
// new run.

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "host/program_start.h"
#include "host/session/recording_reader.h"
#include "host/session/session_recorder.h"
#include "host/session/session_replay.h"
#include "host/speaker/tone_renderer.h"
#include "host/browser/browser.h"
#include "host/browser/browser_session.h"
#include "host/web/page_session.h"
#include "host/web/web_host.h"
#include "platform/errors.h"
#include "platform/fonts.h"

namespace {

using namespace kav;

// Where the page build embeds its files.
constexpr const char* font_folder = "/fonts";
const std::vector<std::filesystem::path> picture_path{"/"};

// One run of the game on `host`, which is the page or wraps it; the page keeps its last screen.
RunEnd run_on(HostServices host, WebHost& page, const FontSet& fonts) {
    return run_game(
        host,
        [&] {
            PcOptions options;
            options.fonts = fonts;
            options.picture_path = picture_path;
            return options;
        },
        KAVORIMENTAS_WEB_ADDRESS, [&] { page.present(); });
}

// A run recorded as the window records one (--record): into the page, line by line.
RunEnd record(WebHost& page, const FontSet& fonts) {
    PageRecordingOutput lines;
    std::ostream out(&lines);
    kav_record_begin();
    page.set_recorded();
    SessionRecorder recorder(page.services(), out, "in the page");
    const RunEnd end = run_on(recorder.services(), page, fonts);
    kav_record_end(recorder.finish(end.status));
    return end;
}

// A recording the player opened, replayed on the page. Its end is the page's to tell, not a
// failure of the page: a recording that parts from the game, or is no recording, ends the
// replay with its message, and the page goes on.
void replay(WebHost& page, const FontSet& fonts, bool trace) {
    char name[256];
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(kav_replay_size()));
    } catch (const std::bad_alloc&) {
        kav_replay_take(nullptr, name, sizeof name);
        kav_replay_end(1, program_message("out of memory for the recording").c_str());
        return;
    }
    kav_replay_take(text.data(), name, sizeof name);
    std::string message;
    int status = 1;
    try {
        const RecordingBytes bytes = recording_in_memory(std::move(text));
        PageReplayOutputs outputs(page, trace);
        SessionReplay replay(read_recording(bytes, name), bytes, outputs, {});
        const RunEnd end = run_on(replay.services(), page, fonts);
        status = replay.finish(end.status, !end.failure.empty());
        message = end.failure;
        for (const std::string& more : replay.messages()) message += (message.empty() ? "" : "\n") + more;
    } catch (const FatalError& error) {
        message = error.what();
    }
    kav_replay_end(status, message.c_str());
}

// One run of the program; false after a failure of the page, which it then shows.
bool play(const FontSet& fonts, bool trace) {
    WebHost page(trace);
    RunEnd end;
    switch (kav_run_mode()) {
        case run_mode::recorded: end = record(page, fonts); break;
        case run_mode::replay: replay(page, fonts, trace); break;
        default: end = run_on(page.services(), page, fonts); break;
    }
    if (end.failure.empty()) return true;
    kav_fail(end.failure.c_str());
    return false;
}

}  // namespace

int main() {
    namespace bit = browser_modifier;
    const bool trace =
        kav_page_start(KAVORIMENTAS_WEB_ADDRESS, bit::shift, bit::ctrl, bit::alt, bit::caps, bit::num, bit::scroll) != 0;
    kav_session_start(run_mode::game, run_mode::recorded, run_mode::replay);
    kav_audio_setup(ToneRenderer::default_volume, ToneRenderer::ramp_seconds, ToneRenderer::rest_after_silence);
    FontSet fonts;
    try {
        fonts = load_fonts(font_folder);
    } catch (const FatalError& error) {
        kav_fail(error.what());
        return 1;
    }
    for (bool first = true;; first = false) {
        while (kav_wait_for_start(first ? 1 : 0) == 0) {
            page_view().place();
        }
        if (!play(fonts, trace)) return 1;
    }
}
