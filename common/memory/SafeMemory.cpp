/*
 * Wraps malloc and free with two independent atomic counters, one for live blocks and one for the
 * running sum of sizes. Freeing lowers only the first, because a block's size is not stored with
 * it.
 */
#include "common/memory/SafeMemory.h"

#include <cstdlib>

#include "common/base/FallibleNew.h"
#include "common/base/Log.h"

std::atomic<int32_t> g_safeAllocCount{0};
std::atomic<int32_t> g_safeAllocTotal{0};

void* SafeNewInner(const char* file, const char* function, uint32_t line, int32_t size) {
    if (size <= 0) {
        EIS_LOGW("the memory size %d you want to malloced is negative!!", size);
        return nullptr;
    }
    void* block = eis::AllocationRefused() ? nullptr : std::malloc(static_cast<size_t>(size));
    if (block == nullptr) {
        EIS_LOGE("malloc failed!");
        return nullptr;
    }
    // fetch_add returns the value before the addition, so adding 1 again gives this call's own
    // count even when other threads allocate at the same moment.
    int32_t count = g_safeAllocCount.fetch_add(1) + 1;
    int32_t total = g_safeAllocTotal.fetch_add(size) + size;
    EIS_LOGD_IF(WorkflowOpen(),
                "%s %s %d - memory - malloced memory %d of total %d location 0x%p times %d", file,
                function, static_cast<int>(line), size, total, block, count);
    return block;
}

void SafeDelete(void* block) {
    if (block == nullptr) {
        return;
    }
    int32_t count = g_safeAllocCount.fetch_sub(1) - 1;
    EIS_LOGD_IF(WorkflowOpen(), "- memory - free memory 0x%p times %d", block, count);
    std::free(block);
}
