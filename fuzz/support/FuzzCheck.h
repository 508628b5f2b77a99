#pragma once

// What a fuzz target asserts. A check that does not hold prints itself and aborts: libFuzzer
// then keeps the input as a crash, and the corpus replay of the test command fails.
#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] void CheckFailed(const char *condition, const char *file, int line);

} // namespace fuzz
