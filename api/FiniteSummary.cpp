#include "api/FiniteSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kCornerCount = 4;
constexpr uint32_t kFloatExponent = 0x7f800000u;

// A float is NaN or infinite exactly when its exponent bits are all set. Tested on the bits with
// no early exit (and with compare and or, which the baseline vector set has), the check runs
// over a whole grid four values at a time.
bool AllFinite(const std::vector<float>& values) {
    uint32_t nonFinite = 0;
    for (const float v : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof(bits));
        nonFinite |= static_cast<uint32_t>((bits & kFloatExponent) == kFloatExponent);
    }
    return nonFinite == 0;
}

bool AllFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool CornersFinite(const std::vector<Point2f>& corners) {
    return std::all_of(corners.begin(), corners.end(),
                       [](const Point2f& c) { return std::isfinite(c.x) && std::isfinite(c.y); });
}

}  // namespace

bool SummaryIsFinite(const FrameSummary& summary) {
    const WarpResult& w = *summary.warpResult;
    const bool gridFinite = w.valid != 0 ? AllFinite(w.warpX) && AllFinite(w.warpY)
                                         : AllFinite(w.refX) && AllFinite(w.refY);
    return gridFinite && AllFinite(w.stabMatrix) && AllFinite(w.centerMatrix) &&
           CornersFinite(*summary.cornerDiff);
}

OwnedSummary UnwarpedSummary(const FrameSummary& summary) {
    OwnedSummary unwarped{*summary.cornerDiff, *summary.warpResult};
    WarpResult& w = unwarped.warpResult;
    w.valid = 0;
    if (!AllFinite(w.refX) || !AllFinite(w.refY)) {
        w.refX.clear();
        w.refY.clear();
    }
    // A matrix list that is not 3x3 is handed out as the identity.
    w.stabMatrix.clear();
    w.centerMatrix.clear();
    unwarped.cornerDiff.assign(kCornerCount, Point2f{0.0f, 0.0f});
    return unwarped;
}
