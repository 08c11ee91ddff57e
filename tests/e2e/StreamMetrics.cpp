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
             r.warpGrid.points[centre][1] - 0.5 * kSrcHeight};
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
    f.framesMeasured = static_cast<int>(m_samples.size());
    return f;
}
