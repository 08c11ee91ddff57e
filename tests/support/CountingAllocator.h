// Counts global operator new calls of the program it is linked into (tests and benchmarks of
// allocation-free paths).
#pragma once

#include <cstddef>

size_t AllocationCount();
