// How quickly a move shows: the time from a digit key arriving in the window host's event queue
// to the presented frame that first shows the user's stone in that cell. Runs the whole game in
// a real window (start it under Xvfb with bench/key_to_frame.sh); a second thread types like a
// player, through the title menu, the two questions and a match, with pauses between the moves.
// Prints figures; judges nothing.
//   key_to_frame [samples]   (KEY_TO_FRAME_PAUSE_MS=N: N ms before each move)

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "host/window/sdl_host.h"
#include "game/game.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"

namespace {

using namespace kav;
using namespace std::chrono_literals;

// The attribute of a user's stone, looked at a little off its centre: the line marking a win
// runs through the centres (across, down or diagonally) and may be drawn before the next frame.
constexpr int user_stone_paint = 2;
constexpr Point probe_offset{12, 5};

bool shows_stone(const Display& display, int cell) {
    const Point centre = cell_centre(cell);
    return display.pixel(centre.x + probe_offset.x, centre.y + probe_offset.y) == user_stone_paint;
}

// What the game thread shows the typing thread, copied at every presented frame.
struct Sight {
    ScreenMode mode = ScreenMode::text;
    int selection = 0;
    int games_left = 0;
    std::array<bool, 10> empty{};  // cells 1-9 of the board the game holds
    std::uint64_t frames = 0;
};

// A digit typed and not yet seen as a stone.
struct Waiting {
    int cell = 0;
    double pushed_at = 0.0;
    std::uint64_t frames_before = 0;  // frames presented until the key was typed
};

struct Sample {
    double ms = 0.0;
    int frames = 0;  // frames presented from the key up to and with the one showing the stone
};

class Probe {
public:
    explicit Probe(SdlHost& host) : host_(host) {}

    // On the game thread, right after a frame was presented.
    void frame_presented(const Game& game, double at) {
        const std::lock_guard lock(mutex_);
        sight_.mode = game.pc.display().mode();
        sight_.selection = game.selection;
        sight_.games_left = game.state.games_left;
        for (int k = 1; k <= 9; ++k) sight_.empty[k] = game.board[k] == empty_cell;
        ++sight_.frames;
        if (waiting_ && sight_.mode == ScreenMode::game && game.board[waiting_->cell] == user_stone) {
            const bool shown = shows_stone(game.pc.display(), waiting_->cell);
            // The stone is drawn as a shadow ring, a ring and a fill; a frame can come between.
            if (sight_.frames == waiting_->frames_before + 1 && !shown) ++partly_drawn_first_frames_;
            if (shown) {
                samples_.push_back({(at - waiting_->pushed_at) * 1000.0,
                                    static_cast<int>(sight_.frames - waiting_->frames_before)});
                waiting_.reset();
            }
        }
        changed_.notify_all();
    }

    Sight sight() {
        const std::lock_guard lock(mutex_);
        return sight_;
    }

    // Waits until `ready` holds for what the game shows; false after `limit` or at the end.
    template <typename Ready>
    bool wait_for(Ready ready, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return ended_ || ready(sight_); }) && !ended_;
    }

    // Types digit `cell` and waits for its stone; false when none came within `limit` (the game
    // was not asking for a move and threw the key away).
    bool type_move(int cell, std::chrono::milliseconds limit) {
        {
            const std::lock_guard lock(mutex_);
            waiting_ = Waiting{cell, host_.now(), sight_.frames};
        }
        push_key(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + cell - 1), static_cast<char>('0' + cell));
        std::unique_lock lock(mutex_);
        const bool shown = changed_.wait_for(lock, limit, [&] { return ended_ || !waiting_; }) && !waiting_;
        waiting_.reset();
        return shown;
    }

    void end() {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    bool ended() {
        const std::lock_guard lock(mutex_);
        return ended_;
    }

    int partly_drawn_first_frames() {
        const std::lock_guard lock(mutex_);
        return partly_drawn_first_frames_;
    }

    std::vector<Sample> samples() {
        const std::lock_guard lock(mutex_);
        return samples_;
    }

    // A key as the desktop sends it: pressed, its text, released.
    static void push_key(SDL_Scancode scancode, char text = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        SDL_PushEvent(&event);
        if (text != 0) {
            SDL_Event typed{};
            typed.type = SDL_TEXTINPUT;
            typed.text.text[0] = text;
            SDL_PushEvent(&typed);
        }
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
    }

private:
    SdlHost& host_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Sight sight_;
    std::optional<Waiting> waiting_;
    std::vector<Sample> samples_;
    int partly_drawn_first_frames_ = 0;  // first frames after a key that showed the stone unfinished
    bool ended_ = false;
};

void push_letter(char c) { Probe::push_key(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')), c); }
void push_digit(int d) { Probe::push_key(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + d - 1), static_cast<char>('0' + d)); }

void close_window() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

struct Typing {
    int moves_missed = 0;
    int matches = 0;
    bool lost_way = false;
};

// The player: keys go in only when what the game shows says where it is, and are typed again
// when the game threw them away (it discards keys typed ahead of each question and move).
Typing type_like_a_player(Probe& probe, std::size_t samples) {
    Typing typing;
    std::mt19937 random(12345);
    // KEY_TO_FRAME_PAUSE_MS: a fixed pause before each move instead, e.g. one long enough for the
    // sound device to rest, so that each move's click wakes it.
    const char* fixed_pause = std::getenv("KEY_TO_FRAME_PAUSE_MS");
    const int pause = fixed_pause != nullptr ? std::max(0, std::atoi(fixed_pause)) : 0;
    std::uniform_int_distribution<int> pause_ms(pause > 0 ? pause : 700, pause > 0 ? pause : 1500);
    auto fail = [&] {
        typing.lost_way = true;
        return typing;
    };

    if (!probe.wait_for([](const Sight& s) { return s.mode == ScreenMode::title && s.selection == 1; }, 20s)) return fail();
    for (int target : {2, 3}) {
        bool moved = false;
        for (int attempt = 0; attempt < 20 && !moved; ++attempt) {
            Probe::push_key(SDL_SCANCODE_RIGHT);
            moved = probe.wait_for([&](const Sight& s) { return s.selection == target; }, 500ms);
        }
        if (!moved) return fail();
    }
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        Probe::push_key(SDL_SCANCODE_RETURN, '\r');
        started = probe.wait_for([](const Sight& s) { return s.mode == ScreenMode::game; }, 3s);
    }
    if (!started) return fail();

    while (probe.samples().size() < samples && !probe.ended()) {
        if (probe.sight().games_left == 0) {
            // A new match: "J" on the result screen, then the level and the number of games.
            // Each question ignores the other answers, so the three keys go round until it runs.
            bool running = false;
            for (int attempt = 0; attempt < 200 && !running; ++attempt) {
                const char keys[] = {'j', 'a', '9'};
                const char key = keys[attempt % 3];
                if (key == '9') push_digit(9); else push_letter(key);
                running = probe.wait_for([](const Sight& s) { return s.games_left == 9; }, 700ms);
            }
            if (!running) return fail();
            ++typing.matches;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
        const Sight sight = probe.sight();
        if (sight.games_left == 0) continue;
        std::vector<int> free_cells;
        for (int k = 1; k <= 9; ++k) {
            if (sight.empty[k]) free_cells.push_back(k);
        }
        if (free_cells.empty()) continue;
        const int cell = free_cells[std::uniform_int_distribution<std::size_t>(0, free_cells.size() - 1)(random)];
        if (!probe.type_move(cell, 2s)) ++typing.moves_missed;
    }
    return typing;
}

double nearest_rank(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::vector<std::filesystem::path> picture_path() {
    std::vector<std::filesystem::path> path{"."};
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) path.push_back(exe.parent_path());
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t samples = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 30;
    try {
        SdlHost host;
        PcOptions options;
        options.fonts = load_fonts();
        options.picture_path = picture_path();
        Pc pc(host.services(), std::move(options));
        Game game(pc, GameSettings{"https://kavorimentas.example.org/"});
        Probe probe(host);
        host.set_present_observer([&](double at) { probe.frame_presented(game, at); });

        Typing typing;
        std::thread player([&] {
            typing = type_like_a_player(probe, samples);
            close_window();
        });
        int status = 0;
        try {
            game.run_program();
        } catch (const ProgramEnd& end) {
            status = end.status;
        } catch (const FatalError& error) {
            std::cerr << error.what() << '\n';
            status = 1;
        }
        probe.end();
        player.join();
        host.set_present_observer({});

        const std::vector<Sample> taken = probe.samples();
        std::vector<double> ms;
        std::vector<double> frames;
        for (const Sample& sample : taken) {
            ms.push_back(sample.ms);
            frames.push_back(sample.frames);
        }
        if (typing.lost_way) std::printf("the typing lost its way in the game (see the figures so far)\n");
        if (ms.empty()) {
            std::printf("key to stone frame: no samples (program status %d)\n", status);
            return 1;
        }
        std::sort(ms.begin(), ms.end());
        std::sort(frames.begin(), frames.end());
        std::printf("key to stone frame: n=%zu min %.1f ms median %.1f ms p95 %.1f ms max %.1f ms (one frame = %.1f ms)\n",
                    ms.size(), ms.front(), nearest_rank(ms, 0.5), nearest_rank(ms, 0.95), ms.back(),
                    host.frame_period() * 1000.0);
        std::printf("frames presented from the key to the stone's frame, with it: min %.0f median %.0f max %.0f\n",
                    frames.front(), nearest_rank(frames, 0.5), frames.back());
        std::printf("first frame after the key showed the stone begun but not yet filled: %d of %zu\n",
                    probe.partly_drawn_first_frames(), taken.size());
        std::printf("moves typed while the game was not asking (thrown away, typed again): %d; new matches: %d\n",
                    typing.moves_missed, typing.matches);
        return 0;
    } catch (const FatalError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
