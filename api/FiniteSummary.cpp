/*
 * Scans a summary's lists for NaN and infinity, stopping at the first bad value, and builds the
 * replacement for a frame without a usable warp. The replacement is a copy, so the input stays
 * intact.
 */
#include "api/FiniteSummary.h"

#include <cmath>
#include <vector>

namespace {

constexpr size_t kCornerCount = 4;

// An empty list counts as finite.
template <typename Value>
bool AllFinite(const std::vector<Value>& values) {
    for (const Value& v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

bool CornersFinite(const std::vector<Point2f>& corners) {
    for (const Point2f& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SummaryIsFinite(const FrameSummary& summary) {
    const WarpResult& w = summary.warpResult;
    // Just the grid selected by `valid` is scanned, so a NaN in the unwarped grid does not fail a
    // valid frame.
    const bool gridFinite = w.valid != 0 ? AllFinite(w.warpX) && AllFinite(w.warpY)
                                         : AllFinite(w.refX) && AllFinite(w.refY);
    return gridFinite && AllFinite(w.stabMatrix) && AllFinite(w.centerMatrix) &&
           CornersFinite(summary.cornerDiff);
}

FrameSummary UnwarpedSummary(const FrameSummary& summary) {
    FrameSummary unwarped = summary;
    WarpResult& w = unwarped.warpResult;
    w.valid = 0;
    // Both axes are dropped together, so one never remains without its partner.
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
