// The caller's allocator record filled with malloc and free, for the programs that read tuning
// files without a camera pipeline's allocator (the tuning checker, the response tool, benchmarks
// and fuzz targets).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "eis_novar.h"

namespace Config {

inline void* MallocBuffer(uint32_t size, const char*, int32_t) {
    return std::malloc(size);
}
inline void FreeBuffer(void* buffer, const char*, int32_t) {
    std::free(buffer);
}
inline constexpr qta_algo_mem_allocator_t kMallocAllocator{&MallocBuffer, &FreeBuffer, nullptr};

}  // namespace Config
