/*
 * Hands out one process-wide random source, built on the first call to Default. It is a Mersenne
 * Twister seeded once from the wall clock, drawing uniform integers from 0 to kMax inclusive.
 */
#include "platform/RandomSource.h"

#include <chrono>
#include <random>

namespace {

class TimeSeededRandomSource : public RandomSource
{
public:
    TimeSeededRandomSource()
        : engine_(unsigned(std::chrono::system_clock::now().time_since_epoch().count()))
    {
    }
    int Next() override { return std::uniform_int_distribution<int>(0, kMax)(engine_); }

private:
    std::mt19937 engine_;
};

} // namespace

RandomSource &RandomSource::Default()
{
    static TimeSeededRandomSource source;
    return source;
}
