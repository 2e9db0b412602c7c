#pragma once
// The page's side of recording and replaying sessions, written in JavaScript
// (browser_session.js): the player's choice of what the next run is, the recording as it grows
// (offered as a download), the recording the player opened, and how its replay ended.

#include <cstdint>

extern "C" {

// Sets up the page's recording controls, and tells it the numbers of the run modes (run_mode).
void kav_session_start(int game, int recorded, int replay);

// What the run just started is (run_mode below).
int kav_run_mode();

// A recorded run begins, and its bytes as they are written (whole lines), and its end.
void kav_record_begin();
void kav_record_text(const char* data, int size);
void kav_record_end(int status);

// The recording to replay: its size in bytes, then its bytes into `data` (size bytes; null
// for none, when there is no room for them) and its file name (UTF-8, cut to fit) into `name`.
int kav_replay_size();
void kav_replay_take(char* data, char* name, int name_size);
// The screen at a shot of the replay (the player's shots and the final one), width x height
// RGBA pixels; the page keeps them in its test mode.
void kav_replay_shot(const char* name, const std::uint8_t* rgba, int width, int height);
// 1 when the player has asked to skip the replay's waits (Esc), for the rest of the replay.
int kav_replay_hurried();
// How the replay ended: its status (0: as recorded) and the program's message, empty for none.
void kav_replay_end(int status, const char* message);
}

namespace kav::run_mode {
inline constexpr int game = 0;
inline constexpr int recorded = 1;
inline constexpr int replay = 2;
}  // namespace kav::run_mode
