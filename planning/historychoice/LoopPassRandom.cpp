#include "planning/historychoice/LoopPassRandom.h"

LoopPassRandom::LoopPassRandom(qint64 seed)
{
    // Both halves of the seed count, so no two seeds that differ only above 32 bits share
    // their draws.
    const quint64 bits = quint64(seed);
    std::seed_seq sequence{quint32(bits), quint32(bits >> 32)};
    engine_.seed(sequence);
}

int LoopPassRandom::Next()
{
    return std::uniform_int_distribution<int>(0, kMax)(engine_);
}
