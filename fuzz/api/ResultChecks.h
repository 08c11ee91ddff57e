// What must hold of a result whatever the request was: no NaN or infinity in any value written.
#pragma once

#include <cmath>
#include <cstdlib>

#include "eis_novar.h"

template <typename Value, size_t N>
void RequireFinite(const Value (&values)[N]) {
    for (const Value& v : values) {
        if (!std::isfinite(v)) {
            std::abort();
        }
    }
}

// The result is zero-filled before the call, so values the call leaves unwritten pass.
inline void RequireFiniteResult(const CalculateWarpInfoResult& r) {
    for (const auto& point : r.warpGrid.points) {
        RequireFinite(point);
    }
    RequireFinite(r.warpCornersDiffList);
    RequireFinite(r.interStabMatrix);
    RequireFinite(r.interAlignMatrix);
    if (!std::isfinite(r.reserved8553)) {
        std::abort();
    }
}
