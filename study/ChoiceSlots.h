#pragma once

#include <array>
#include <cstddef>

// The four choices of a four-choice question: the question ids shown in the slots, the right
// one at rightPosition; a slot that could not be filled holds -1.
struct ChoiceSlots
{
    std::array<int, 4> qids{-1, -1, -1, -1};
    int rightPosition = 0;

    bool IsFilled(int slot) const { return qids[std::size_t(slot)] >= 1; }
};
