#pragma once

#include "platform/RandomSource.h"

#include <cstddef>
#include <vector>

// Gives the numbers of its script in turn, then zeros.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(std::vector<int> script = {}) : script_(std::move(script)) {}
    int Next() override
    {
        size_t i = next_++;
        return i < script_.size() ? script_[i] : 0;
    }
    size_t Draws() const { return next_; }

private:
    std::vector<int> script_;
    size_t next_ = 0;
};
