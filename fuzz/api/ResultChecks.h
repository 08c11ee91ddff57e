// What must hold of a result whatever the request was: no NaN or infinity in any value written.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eis_novar.h"

// The `count` values of type Value at byte `offset` of the packed result, read by copy (they may
// sit at odd addresses).
template <typename Value>
void RequireFinite(const CalculateWarpInfoResult& result, const char* field, size_t offset,
                   size_t count) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&result) + offset;
    for (size_t k = 0; k < count; ++k) {
        Value v;
        std::memcpy(&v, bytes + k * sizeof(Value), sizeof(Value));
        if (!std::isfinite(v)) {
            std::fprintf(stderr, "non-finite %s[%zu] = %f in frame %d's result\n", field, k,
                         static_cast<double>(v), result.resultIndex);
            std::abort();
        }
    }
}

// The result is zero-filled before the call, so values the call leaves unwritten pass.
inline void RequireFiniteResult(const CalculateWarpInfoResult& r) {
    using R = CalculateWarpInfoResult;
    RequireFinite<float>(r, "warpGrid", offsetof(R, warpGrid), 2 * EIS_WARP_GRID_MAX_POINTS);
    RequireFinite<double>(r, "warpCornersDiffList", offsetof(R, warpCornersDiffList), 8);
    RequireFinite<float>(r, "interStabMatrix", offsetof(R, interStabMatrix), 9);
    RequireFinite<float>(r, "interAlignMatrix", offsetof(R, interAlignMatrix), 9);
    RequireFinite<double>(r, "reserved8553", offsetof(R, reserved8553), 1);
}
