#pragma once

// A number from a to b inclusive, from the C library's generator (seeded once at start-up
// with srand). An empty range (b below a) gives a.
int RandomInt(int a, int b);
