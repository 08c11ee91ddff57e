#include "tests/e2e/StreamMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

// The library samples a frame's rotation at its centre row, half the readout after the start of
// frame moved back by half the exposure, and reads the gyro 3000 us later (tuned gyro offset).
constexpr double kCentreRowDelayUs = 0.5 * (kReadoutUs - kExposureUs) + 3000.0;
// Focal length of the stream in source pixels: the tuned 0.7375 of the source width.
constexpr double kFocalPx = 0.7375 * kSrcWidth;
constexpr int kCentreRow = 13;
constexpr int kCentreCol = 17;
constexpr int kGridCols = 35;
// Half-width of the moving average that takes the slow part (the pan) out of a path; a straight
// line passes it unchanged, the 5-9 Hz tremor does not.
constexpr int kSmoothHalfWidth = 7;

// What is left after the centred moving average: the tremor part of a path.
std::vector<double> Tremor(const std::vector<double>& path) {
    std::vector<double> out;
    for (size_t k = kSmoothHalfWidth; k + kSmoothHalfWidth < path.size(); ++k) {
        double mean = 0.0;
        for (size_t j = k - kSmoothHalfWidth; j <= k + kSmoothHalfWidth; ++j) {
            mean += path[j];
        }
        out.push_back(path[k] - mean / (2 * kSmoothHalfWidth + 1));
    }
    return out;
}

double Rms(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) {
        sum += x * x;
    }
    return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
}

// The output path of one axis is the input angle plus the warp's correction turned into an
// angle; the sign that leaves less tremor is the axis convention. Returns the share left.
double ResidualShare(const std::vector<double>& angle, const std::vector<double>& correctionPx) {
    const double input = Rms(Tremor(angle));
    double best = 1e9;
    for (double sign : {1.0, -1.0}) {
        std::vector<double> output(angle.size());
        for (size_t k = 0; k < angle.size(); ++k) {
            output[k] = angle[k] + sign * correctionPx[k] / kFocalPx;
        }
        best = std::min(best, Rms(Tremor(output)) / input);
    }
    return best;
}

bool Inside(double x, double y) {
    return x >= 0.0 && y >= 0.0 && x <= kSrcWidth - 1.0 && y <= kSrcHeight - 1.0;
}

constexpr int kGridRows = 27;
constexpr float kGridStepX = kSrcWidth / 32.0f;
constexpr float kGridStepY = kSrcHeight / 24.0f;
constexpr float kGridOffsetX = (kGridStepX * 34.0f - kSrcWidth) / 2.0f;
constexpr float kGridOffsetY = (kGridStepY * 26.0f - kSrcHeight) / 2.0f;

// Source position shown at source pixel (x, y) of the unwarped output window: the bilinear blend
// of the four warped grid points around it.
std::pair<double, double> SourceOf(const CalculateWarpInfoResult& r, double x, double y) {
    const double gx = (x + kGridOffsetX) / kGridStepX;
    const double gy = (y + kGridOffsetY) / kGridStepY;
    const int j = std::clamp(static_cast<int>(gx), 0, kGridCols - 2);
    const int i = std::clamp(static_cast<int>(gy), 0, kGridRows - 2);
    const double a = gx - j;
    const double b = gy - i;
    double out[2];
    for (int k = 0; k < 2; ++k) {
        const double p00 = r.warpGrid.points[i * kGridCols + j][k];
        const double p01 = r.warpGrid.points[i * kGridCols + j + 1][k];
        const double p10 = r.warpGrid.points[(i + 1) * kGridCols + j][k];
        const double p11 = r.warpGrid.points[(i + 1) * kGridCols + j + 1][k];
        out[k] = p00 * (1 - a) * (1 - b) + p01 * a * (1 - b) + p10 * (1 - a) * b + p11 * a * b;
    }
    return {out[0], out[1]};
}

// Whether a pixel of the output window shows a point outside the source. The blend is bilinear
// per grid cell, so its extremes over the window lie on the window's corners, on the grid lines
// that cross its border and on the grid points inside it: those are the points tested.
bool ReadsOutside(const CalculateWarpInfoResult& r) {
    const double left = std::trunc((kSrcWidth - kDstWidth) / 2.0);
    const double top = std::trunc((kSrcHeight - kDstHeight) / 2.0);
    const double right = left + kDstWidth - 1.0;
    const double bottom = top + kDstHeight - 1.0;
    std::vector<double> xs = {left, right};
    std::vector<double> ys = {top, bottom};
    for (int j = 0; j < kGridCols; ++j) {
        const double x = kGridStepX * j - kGridOffsetX;
        if (x > left && x < right) {
            xs.push_back(x);
        }
    }
    for (int i = 0; i < kGridRows; ++i) {
        const double y = kGridStepY * i - kGridOffsetY;
        if (y > top && y < bottom) {
            ys.push_back(y);
        }
    }
    for (double x : xs) {
        for (double y : ys) {
            const auto [sx, sy] = SourceOf(r, x, y);
            if (!Inside(sx, sy)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void StreamRecorder::Add(const CalculateWarpInfoResult& r) {
    if (r.isDelayFilling) {
        return;
    }
    const double t =
        (static_cast<double>(SyntheticStream::FrameStartUs(r.resultIndex)) + kCentreRowDelayUs) *
        1e-6;
    const int centre = kCentreRow * kGridCols + kCentreCol;
    Sample s{m_motion.AngleX(t), m_motion.AngleY(t), r.warpGrid.points[centre][0] - 0.5 * kSrcWidth,
             r.warpGrid.points[centre][1] - 0.5 * kSrcHeight, r.resultIndex};
    m_maxCorrection = std::max({m_maxCorrection, std::fabs(s.dx), std::fabs(s.dy)});
    m_samples.push_back(s);
    // Output corners LT, RT, RB, LB in source pixels: the output image sits in the middle of the
    // source, then each corner moves by its displacement.
    const double padX = std::trunc((kSrcWidth - kDstWidth) / 2.0);
    const double padY = std::trunc((kSrcHeight - kDstHeight) / 2.0);
    const double right = kDstWidth - 1.0;
    const double bottom = kDstHeight - 1.0;
    const double corners[4][2] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
    bool outside = false;
    for (int c = 0; c < 4; ++c) {
        outside |= !Inside(padX + corners[c][0] + r.warpCornersDiffList[2 * c],
                           padY + corners[c][1] + r.warpCornersDiffList[2 * c + 1]);
    }
    m_outside += outside ? 1 : 0;
    m_readingOutside += ReadsOutside(r) ? 1 : 0;
}

std::vector<StreamRecorder::Step> StreamRecorder::Steps(const std::vector<double>& angle,
                                                        double Sample::*d) const {
    // The captured image moves by f times the angle about the matching gyro axis, with the sign
    // of the axis convention; the output shows the captured image moved back by the warp's
    // displacement. The sign whose output moves least is the convention.
    std::vector<Step> best;
    double bestSum = 1e300;
    for (double sign : {1.0, -1.0}) {
        std::vector<Step> steps;
        double sum = 0.0;
        for (size_t k = 1; k < m_samples.size(); ++k) {
            const double captured = sign * kFocalPx * (angle[k] - angle[k - 1]);
            const double output = captured - (m_samples[k].*d - m_samples[k - 1].*d);
            sum += output * output;
            steps.push_back({captured, output});
        }
        if (sum < bestSum) {
            bestSum = sum;
            best = steps;
        }
    }
    return best;
}

StreamFigures StreamRecorder::Figures() const {
    std::vector<double> angleX, angleY, dx, dy;
    for (const Sample& s : m_samples) {
        angleX.push_back(s.angleX);
        angleY.push_back(s.angleY);
        dx.push_back(s.dx);
        dy.push_back(s.dy);
    }
    StreamFigures f;
    // Gyro x turns the camera about the image's horizontal axis... whichever image axis it moves
    // is found by the pairing with the smaller residual.
    const double straight = ResidualShare(angleX, dx) + ResidualShare(angleY, dy);
    const double crossed = ResidualShare(angleX, dy) + ResidualShare(angleY, dx);
    if (straight <= crossed) {
        f.residualX = ResidualShare(angleX, dx);
        f.residualY = ResidualShare(angleY, dy);
    } else {
        f.residualX = ResidualShare(angleX, dy);
        f.residualY = ResidualShare(angleY, dx);
    }
    f.maxCorrectionPx = m_maxCorrection;
    f.framesOutsideSource = m_outside;
    f.framesReadingOutside = m_readingOutside;
    const bool swapped = !(straight <= crossed);
    const std::vector<Step> alongX = Steps(swapped ? angleY : angleX, &Sample::dx);
    const std::vector<Step> alongY = Steps(swapped ? angleX : angleY, &Sample::dy);
    f.stepExcessPx = -1e300;
    for (size_t k = 0; k < alongX.size(); ++k) {
        const double excess = std::hypot(alongX[k].output, alongY[k].output) -
                              std::hypot(alongX[k].captured, alongY[k].captured);
        if (excess > f.stepExcessPx) {
            f.stepExcessPx = excess;
            f.stepExcessFrame = m_samples[k + 1].index;
        }
    }
    f.framesMeasured = static_cast<int>(m_samples.size());
    return f;
}
