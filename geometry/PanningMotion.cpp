/*
 * Turns a rotation change into per-frame averages and two normalisers, from which a panning ratio
 * per axis follows. PanningNormaliserVanishes should be asked before PanningRatioOf, which divides
 * without a check.
 */
#include "geometry/PanningMotion.h"

#include <cmath>

namespace {

constexpr float kFrames = 4.0f;
constexpr float kMotionFloor = 0.02f;
constexpr float kRollWeight = 0.8f;
constexpr float kRatioGain = 4.5f;
constexpr float kNormaliserEpsilon = 1e-6f;

}  // namespace

PanningMotion PanningMotionOf(double dx, double dy, double dz) {
    PanningMotion motion{};
    motion.ax = static_cast<float>(dx) / kFrames;
    motion.ay = static_cast<float>(dy) / kFrames;
    motion.az = static_cast<float>(dz) / kFrames;
    const float length =
        std::sqrt(motion.ax * motion.ax + motion.ay * motion.ay + motion.az * motion.az) +
        kMotionFloor;
    // The sum is signed and can cancel the length: ax = az = -0.2 with ay = 0 gives -0.32 + 0.303,
    // about -0.017.
    motion.e = (motion.az + motion.ax) * kRollWeight + length;
    motion.g = (motion.az + motion.ay) * kRollWeight + length;
    return motion;
}

bool PanningNormaliserVanishes(const PanningMotion& motion) {
    return std::fabs(motion.e) < kNormaliserEpsilon || std::fabs(motion.g) < kNormaliserEpsilon;
}

float PanningRatioOf(float a, float n) {
    return std::fabs(a / n) * kRatioGain;
}
