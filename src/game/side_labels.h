#pragma once
// The map of the two sides' labels on the game screen: the word, where it stands and its own
// colour. The score lines begin with them, and the match loop and both sides' moves print the
// words again over them (white while that side is to open).

#include <string>
#include <string_view>

#include "game/colours.h"

namespace kav {

struct SideLabel {
    std::string_view word;  // code page 437, plain ASCII here
    int row;
    int column;
    int colour;
};

inline constexpr SideLabel computer_label{"Computer", 6, 51, colour::red};
inline constexpr SideLabel user_label{"Benutzer", 8, 51, colour::green};

// The start of a score line: the word and ": ".
inline std::string score_label(const SideLabel& label) { return std::string(label.word) + ": "; }

}  // namespace kav
