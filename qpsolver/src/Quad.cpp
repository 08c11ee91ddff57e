/*
 * Combines a processor test, run on the first query and then kept, with a switch that can change
 * between queries.
 */
#include "qpsolver/src/Quad.h"

#include <atomic>

namespace eis::qp {
namespace {

std::atomic<bool> g_quadsAllowed{true};

bool ProcessorHasQuads() {
#if EIS_QP_QUADS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

}  // namespace

bool QuadsEnabled() {
    static const bool available = ProcessorHasQuads();
    // Relaxed order is enough because the flag publishes no other data.
    return available && g_quadsAllowed.load(std::memory_order_relaxed);
}

void EnableQuads(bool enabled) {
    g_quadsAllowed.store(enabled, std::memory_order_relaxed);
}

}  // namespace eis::qp
