#pragma once
// The game on the headless host, in-process: a script of key presses and waits, random numbers
// under the test's control, and the screen, trace and console output to look at.
//
//   GameHarness h("press 5\n", {0.5F});
//   auto status = h.run([&] { h.game.user_move(); });   // nullopt: returned normally
//   EXPECT_EQ(h.game.board[5], user_stone);

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "game/game.h"
#include "platform/pc.h"

namespace kav::testing {

class ScriptedRandom;

// Runs `step`; gives the exit status if the program ended (ProgramEnd), nullopt if `step` returned.
std::optional<int> exit_status_of(const std::function<void()>& step);

class GameHarness {
public:
    // `randoms` empty: the platform's own generator. `web_address` as the build sets it.
    explicit GameHarness(const std::string& script, std::vector<float> randoms = {},
                         HeadlessOptions options = {});
    ~GameHarness();

    // Runs `step`; gives the exit status if the program ended (ProgramEnd), nullopt if `step` returned.
    std::optional<int> run(const std::function<void()>& step);

    std::string trace() const { return trace_.str(); }
    std::string console() const { return console_.str(); }
    const Display& display() const { return pc.display(); }
    // Attribute of a pixel of page 0.
    int pixel(int x, int y) const { return display().pixel(x, y); }
    // Text read back from the glyphs painted in a graphics mode's text cells (row, column from 1),
    // as UTF-8; a cell whose pixels match no glyph reads as '?'.
    std::string text_at(int row, int column, int length) const;
    // The attribute of the glyph in a text cell, -1 for a cell holding only background.
    int text_colour_at(int row, int column) const;
    // Random numbers taken so far (only with a scripted list).
    std::size_t randoms_used() const;

private:
    std::ostringstream trace_;
    std::ostringstream console_;
    std::istringstream script_;
    ScriptedRandom* random_ = nullptr;

public:
    HeadlessHost host;
    Pc pc;
    Game game;
};

}  // namespace kav::testing
