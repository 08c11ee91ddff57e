// Where the crop margin binds, the frames handed out until the next run's write-back may not
// step much further than the camera: the shared step limit of the gyro-path kinds, and the
// one-frame margin rows it (and kind 2's in-between frames) keep the moved frames inside.
#include <algorithm>
#include <cmath>
#include <vector>

#include "algo/MarginClamp.h"
#include "algo/V3Algo.h"

namespace {

// Where the margin binds (margin use at least kStepLimitMarginUse), a handed-out frame moves from
// the one before it by at most the camera's own step plus kStepLimitPx pixels. The steps are
// taken from the mid-row rotations times the focal length; the picture's own step at the image
// centre (rolling shutter, roll) came out up to about 0.6 px larger on a running gait, so 0.5 px
// here keeps it well within 2 px of the camera's.
constexpr double kStepLimitMarginUse = 0.9;
constexpr double kStepLimitPx = 0.5;
// Relative slack of the step test, so a step the limit set once is not taken for a new excess.
constexpr double kStepLimitSlack = 1e-9;
// Passes over the handed-out frames: each takes back (about half of) every step beyond the limit,
// so a move the margin forces on one frame spreads to its neighbours.
constexpr int32_t kStepLimitPasses = 16;

// Smoothing axes of a rotation: X = -y, Y = -x, Z = -z.
std::vector<double> SmoothingAxes(const GyroDataStruct& rotation) {
    return {-rotation.y, -rotation.x, -rotation.z};
}

}  // namespace

bool V3Algo::BuildFrameMargin(const frameInfo& frame, FrameMargin& margin) {
    if (m_restriction == nullptr || frame.m_gyroGrid.empty() || !frame.m_gridInfo ||
        !frame.m_cropInfo || !frame.m_padFree) {
        return false;
    }
    m_between.InitWindow(m_delayNum, 1);
    m_between.SamplePath(frame, 0);
    m_between.CopyGeometry(frame, 0);
    const GypArryDataTag& slot = m_between.Data();
    for (int32_t k = 0; k < 3; ++k) {
        if (slot.midRot[k].isEmpty()) {
            return false;  // the one-slot window could not be allocated
        }
    }
    m_restriction->InequalityCompressed(margin.rows, margin.bound, slot, 1, ConstraintsMatrix{});
    margin.raw = {slot.midRot[kAxisX].data()[0], slot.midRot[kAxisY].data()[0],
                  slot.midRot[kAxisZ].data()[0]};
    return true;
}

GyroDataStruct V3Algo::InsideMargin(const frameInfo& frame, const GyroDataStruct& rotation) {
    FrameMargin margin;
    return BuildFrameMargin(frame, margin) ? InsideMargin(margin, rotation) : rotation;
}

GyroDataStruct V3Algo::InsideMargin(const FrameMargin& margin, const GyroDataStruct& rotation) {
    std::vector<double> x = SmoothingAxes(rotation);
    GyroDataStruct inside = rotation;
    if (ClampIntoMargin(x, margin.raw, WindowInequality{&margin.rows, &margin.bound}, 1) > 0) {
        inside.x = -x[1];
        inside.y = -x[0];
        inside.z = -x[2];
    }
    return inside;
}

double V3Algo::MarginUse(const FrameMargin& margin, const GyroDataStruct& rotation) {
    const std::vector<double> uses = MarginUses(SmoothingAxes(rotation), margin.raw,
                                                WindowInequality{&margin.rows, &margin.bound}, 1);
    return uses.empty() ? 0.0 : uses.front();
}

bool V3Algo::LimitStep(const StepEnds& ends, GyroDataStruct& older, GyroDataStruct& newer,
                       bool olderFixed) {
    // Centre steps in radians: the camera's (raw path, smoothing axes) and the output's.
    const double camera = std::hypot(ends.newer->raw[0] - ends.older->raw[0],
                                     ends.newer->raw[1] - ends.older->raw[1]);
    const double dx = newer.x - older.x;
    const double dy = newer.y - older.y;
    const double step = std::hypot(dx, dy);
    const double limit = camera + kStepLimitPx / ends.focal;
    if (!(step > limit * (1.0 + kStepLimitSlack))) {
        return false;
    }
    // The part of the step beyond the limit, taken back by the newer frame alone when the older
    // one is out already, else shared by the two.
    const double excess = 1.0 - limit / step;
    const double share = olderFixed ? 1.0 : 0.5;
    newer.x -= share * excess * dx;
    newer.y -= share * excess * dy;
    newer = InsideMargin(*ends.newer, newer);
    if (!olderFixed) {
        older.x += share * excess * dx;
        older.y += share * excess * dy;
        older = InsideMargin(*ends.older, older);
    }
    return true;
}

void V3Algo::LimitHandedOutSteps(FrameRing& ring, int32_t cur, int32_t lastOut,
                                 const GyroDataStruct& handedOut) {
    // Entry i is the frame lastOut - i: entry 0 is out already, entries 1 .. span are handed out
    // until the next run.
    const int32_t count = std::min(std::max(PhaseStep(), 1), lastOut) + 1;
    std::vector<FrameMargin> margins(static_cast<size_t>(count));
    std::vector<GyroDataStruct> path(static_cast<size_t>(count));
    std::vector<bool> bound(static_cast<size_t>(count), false);
    for (int32_t i = 0; i < count; ++i) {
        const frameInfo& frame = ring.Back(cur, lastOut - i);
        if (!BuildFrameMargin(frame, margins[i]) || !(frame.m_frameStruct.focalLength > 0.0f)) {
            return;
        }
        path[i] = i == 0 ? handedOut : frame.m_smoothedCenter;
        bound[i] = MarginUse(margins[i], path[i]) >= kStepLimitMarginUse;
    }
    std::vector<bool> moved(static_cast<size_t>(count), false);
    for (int32_t pass = 0; pass < kStepLimitPasses; ++pass) {
        bool changed = false;
        for (int32_t i = 1; i < count; ++i) {
            if (!bound[i - 1] && !bound[i]) {
                continue;  // the margin does not bind here: the solved path stands
            }
            const StepEnds ends{&margins[i - 1], &margins[i],
                                ring.Back(cur, lastOut - i).m_frameStruct.focalLength};
            if (LimitStep(ends, path[i - 1], path[i], i == 1)) {
                moved[i] = bound[i] = true;
                if (i > 1) {
                    moved[i - 1] = bound[i - 1] = true;
                }
                changed = true;
            }
        }
        if (!changed) {
            break;
        }
    }
    for (int32_t i = 1; i < count; ++i) {
        if (moved[i]) {
            frameInfo& frame = ring.Back(cur, lastOut - i);
            frame.AcceptSmoothedRotation(path[i]);
            WarpWrittenFrame(frame);
        }
    }
}
