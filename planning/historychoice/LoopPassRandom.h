#pragma once

#include "platform/RandomSource.h"

#include <QtGlobal>
#include <random>

// The generator of one pass through a set. It is seeded from the pass itself (its number,
// or the date the set was first studied), so the same state of a pass always draws the
// same questions: the question list shown before a run is the list the run asks. It is
// the pass's own, so seeding it leaves every other random choice of the program alone.
class LoopPassRandom : public RandomSource
{
public:
    explicit LoopPassRandom(qint64 seed);
    int Next() override;

private:
    std::mt19937 engine_;
};
