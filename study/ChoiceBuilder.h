#pragma once

#include "study/ChoiceSlots.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class RandomSource;

// Places the right answer at a random slot and fills the other three with candidates drawn
// at random, passing over any that cannot be read or would read the same as the right
// answer.
class ChoiceBuilder
{
public:
    // The text a slot would show for a question id; nothing when it cannot be read.
    using ChoiceTextOf = std::function<std::optional<QString>(int qid)>;

    // One draw for the right position, then one per candidate tried.
    static ChoiceSlots Build(int qid, const std::vector<int> &candidates, RandomSource &random,
                             const ChoiceTextOf &choiceTextOf);
};
