#include "tools/response/FrequencyResponse.h"

#include <algorithm>
#include <cmath>

namespace Response {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Least-squares fit of a cos(w t) + b sin(w t) + c over `values` from frame `first` on; at the
// Nyquist frequency the sine term vanishes and only a and c are fitted. Returns (a, b).
std::pair<double, double> FitSine(const std::vector<double>& values, size_t first, double omega,
                                  bool nyquist) {
    // Normal equations of the basis (cos, sin, 1), solved by Gaussian elimination.
    const int m = nyquist ? 2 : 3;
    double A[3][4] = {};
    for (size_t k = first; k < values.size(); ++k) {
        const double t = static_cast<double>(k);
        const double basis[3] = {std::cos(omega * t), nyquist ? 1.0 : std::sin(omega * t), 1.0};
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j) {
                A[i][j] += basis[i] * basis[j];
            }
            A[i][m] += basis[i] * values[k];
        }
    }
    for (int p = 0; p < m; ++p) {
        for (int r = p + 1; r < m; ++r) {
            const double f = A[r][p] / A[p][p];
            for (int c = p; c <= m; ++c) {
                A[r][c] -= f * A[p][c];
            }
        }
    }
    double x[3] = {};
    for (int r = m - 1; r >= 0; --r) {
        double s = A[r][m];
        for (int c = r + 1; c < m; ++c) {
            s -= A[r][c] * x[c];
        }
        x[r] = s / A[r][r];
    }
    return {x[0], nyquist ? 0.0 : x[1]};
}

// The path as delivered, one value per frame: frame f goes out when frame f + delayNum comes in,
// with what the runs up to then wrote (kind 1's later runs no longer reach it; kind 2's may).
// Kind 2's in-between frames take the mean of their two neighbouring slots.
std::vector<double> DeliveredFrames(const SmoothedStream& stream, size_t axis, size_t slots,
                                    const StreamShape& shape, int32_t delayNum) {
    std::vector<double> frames;
    const int32_t per = std::max(shape.slotFrames, 1);
    // Frames delivered after the stream's last run are left out.
    const int32_t lastFrame = static_cast<int32_t>(slots - 1) * per - delayNum;
    for (int32_t f = 0; f + per <= lastFrame; ++f) {
        const int32_t slot = f / per;
        const int32_t lastRun = (f + delayNum) / per;
        double value = stream.ValueAsOf(axis, slot, lastRun);
        if (f % per != 0) {
            value = 0.5 * (value + stream.ValueAsOf(axis, slot + 1, lastRun));
        }
        frames.push_back(value);
    }
    return frames;
}

}  // namespace

std::vector<AxisResponse> ResponseAt(double hz, int32_t axes, const StreamShape& shape,
                                     const SolveMaker& makeSolve) {
    const double omega = 2.0 * kPi * hz / shape.fps;  // radians per frame
    const bool nyquist = 2.0 * hz >= shape.fps - 1e-9;
    // Settle for the window, a few solves and a second; then measure four periods (at least
    // four seconds).
    const size_t settle = static_cast<size_t>(
        shape.slotFrames * (shape.plan.windowNum + 4 * shape.plan.calStep) + shape.fps);
    const size_t measured = static_cast<size_t>(std::max(4.0 * shape.fps / hz, 4.0 * shape.fps));
    const size_t slots = (settle + measured + static_cast<size_t>(shape.delayNum)) /
                             static_cast<size_t>(shape.slotFrames) +
                         2;
    std::vector<std::vector<double>> input(static_cast<size_t>(axes), std::vector<double>(slots));
    for (size_t s = 0; s < slots; ++s) {
        const double value = std::cos(omega * static_cast<double>(s * shape.slotFrames));
        for (auto& axis : input) {
            axis[s] = value;
        }
    }
    const SmoothedStream output = SmoothStream(input, shape.plan, makeSolve());
    std::vector<AxisResponse> response;
    for (int32_t axis = 0; axis < axes; ++axis) {
        const std::vector<double> frames =
            DeliveredFrames(output, static_cast<size_t>(axis), slots, shape, shape.delayNum);
        const auto [a, b] = FitSine(frames, settle, omega, nyquist);
        // cos(w t + phi) = cos(phi) cos(w t) - sin(phi) sin(w t)
        response.push_back(AxisResponse{std::hypot(a, b), std::atan2(-b, a)});
    }
    return response;
}

std::vector<double> LowFrequencyDelay(int32_t axes, const StreamShape& shape,
                                      const SolveMaker& makeSolve, double f1, double f2) {
    const std::vector<AxisResponse> r1 = ResponseAt(f1, axes, shape, makeSolve);
    const std::vector<AxisResponse> r2 = ResponseAt(f2, axes, shape, makeSolve);
    std::vector<double> delay;
    for (int32_t axis = 0; axis < axes; ++axis) {
        double dphi = r2[axis].phase - r1[axis].phase;
        dphi = std::remainder(dphi, 2.0 * kPi);
        delay.push_back(-dphi / (2.0 * kPi * (f2 - f1)));
    }
    return delay;
}

}  // namespace Response
