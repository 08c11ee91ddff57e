// Tracked allocation: counts live blocks and bytes handed out, and can trace each call.
#pragma once

#include <atomic>
#include <cstdint>

// Blocks handed out by SafeNewInner and not yet given back to SafeDelete.
extern std::atomic<int32_t> g_safeAllocCount;
// Sum of the sizes of all blocks ever handed out; never decreased.
extern std::atomic<int32_t> g_safeAllocTotal;

// Returns an uninitialised block of `size` bytes, or null (size 0 or less, or the heap is out).
void* SafeNewInner(const char* file, const char* function, uint32_t line, int32_t size);
// Releases a block from SafeNewInner; null is ignored.
void SafeDelete(void* block);

#define SafeNew(size) SafeNewInner(__FILE__, __func__, __LINE__, (size))
