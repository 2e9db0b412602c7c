#pragma once
// Where a tap or click on the screen stands for keys: a rectangle of screen pixels and the keys
// a player would press to choose what is drawn there.

#include <span>
#include <vector>

#include "platform/key_codes.h"

namespace kav {

struct PointerTarget {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // both corners included
    std::vector<KeyText> keys;           // typed in this order

    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The keys of the first target that holds (x, y); none when no target does.
inline std::span<const KeyText> keys_at(std::span<const PointerTarget> targets, int x, int y) {
    for (const PointerTarget& target : targets) {
        if (target.holds(x, y)) return target.keys;
    }
    return {};
}

}  // namespace kav
