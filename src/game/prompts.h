#pragma once
// Reading keys and confirming answers the way the prompts and the move entry do.

#include <string>
#include <string_view>

#include "game/colours.h"
#include "game/game.h"
#include "platform/pc.h"

namespace kav {

// The key's text with the letters a-z in upper case; every other character stays.
inline std::string upper_case(std::string_view key) {
    std::string result(key);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// The value of a decimal number at the start of the text after leading blanks, tabs and line
// feeds; 0 when there is none.
inline int leading_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 10000; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Waits for the next key; the platform sleeps and runs due hot keys between the polls.
inline KeyText wait_for_key(Pc& pc) {
    KeyText key;
    while ((key = pc.read_key()).empty()) pc.idle();
    return key;
}

// An answered prompt: the question written again in white at its place, the confirmation
// signal and a pause to the next clock tick.
inline void confirm_answer(Game& game, int row, int column, const std::string& question) {
    game.pc.set_text_colour(colour::white);
    game.pc.locate(row, column);
    game.pc.print_text(question);
    game.click_tones();
    game.pause_seconds(0);
}

// Throws away every key typed ahead.
inline void discard_waiting_keys(Pc& pc) {
    while (!pc.read_key().empty()) {
    }
}

}  // namespace kav
