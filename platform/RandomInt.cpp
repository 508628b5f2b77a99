/*
 * Picks a value by the remainder of rand(). The span is computed in long long so that
 * INT_MIN..INT_MAX does not overflow.
 */
#include "platform/RandomInt.h"

#include <cstdlib>

int RandomInt(int a, int b)
{
    if (b < a)
        return a;
    const long long span = static_cast<long long>(b) - a + 1;
    return static_cast<int>(a + std::rand() % span);
}
