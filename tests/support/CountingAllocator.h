// Replaces the global operator new and delete of the program it is linked into: counts the
// allocations (tests and benchmarks of allocation-free paths) and the blocks still live (leak
// checks), and asks the allocation seam (common/base/AllocationSeam.h) first, so that a
// fault-injection test can refuse the k-th allocation of the library's containers too: a refused
// throwing new throws std::bad_alloc as an exhausted heap does, a refused nothrow new gives null.
// Blocks come from malloc, so the sanitizers still see each one.
#pragma once

#include <cstddef>
#include <cstdint>

// Allocations made since the program started.
size_t AllocationCount();
// Blocks handed out by operator new and not yet deleted.
int64_t LiveOperatorNewBlocks();
