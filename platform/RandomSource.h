#pragma once

// Where the run's random choices come from: a number in 0..RAND_MAX-like 32767 per draw, as
// the C library's rand() gives. The programs use a generator seeded with the time; tests
// give a script of numbers so that every choice is known.
class RandomSource
{
public:
    static constexpr int kMax = 32767;

    virtual ~RandomSource() = default;
    virtual int Next() = 0;

    // The source the programs use, seeded once with the time at start-up.
    static RandomSource &Default();
};
