#include "algo/MarginClamp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "algo/Restriction.h"

namespace {

using FrameRows = std::array<double, 3 * kRowsPerFrame>;  // row r, axis k at 3r + k

// The coefficients of every frame's inequality rows, read from the compressed columns.
std::vector<FrameRows> FrameCoefficients(const CompressedColumns& a, int32_t n) {
    std::vector<FrameRows> frames(static_cast<size_t>(n), FrameRows{});
    const int64_t inequalityRows = static_cast<int64_t>(kRowsPerFrame) * n;
    for (int64_t c = 0; c < a.cols; ++c) {
        const int32_t axis = static_cast<int32_t>(c / n);
        const int32_t j = static_cast<int32_t>(c % n);
        for (CscIndex e = a.colStart[c]; e < a.colStart[c + 1]; ++e) {
            const int64_t row = a.rowIndex[e] - static_cast<int64_t>(kRowsPerFrame) * j;
            if (a.rowIndex[e] < inequalityRows && row >= 0 && row < kRowsPerFrame) {
                frames[j][3 * row + axis] = a.values[e];
            }
        }
    }
    return frames;
}

bool HoldsWindowRows(const WindowInequality& rows, int32_t n) {
    if (rows.a == nullptr || rows.bound == nullptr || n <= 0 || rows.bound->isEmpty()) {
        return false;
    }
    const CompressedColumns& a = *rows.a;
    return a.cols == 3 * n && a.rows >= static_cast<int64_t>(kRowsPerFrame) * n &&
           a.colStart.size() == static_cast<size_t>(a.cols) + 1 &&
           rows.bound->size() == static_cast<uint32_t>(kRowsPerFrame * n);
}

// Margin use of `correction`: the largest ratio over the rows of how far the correction moves a
// row towards its bound to the room the raw path leaves it (infinite when there is none).
double MarginUse(const FrameRows& A, const double* bound, const double raw[3],
                 const double correction[3]) {
    double use = 0.0;
    for (int32_t r = 0; r < kRowsPerFrame; ++r) {
        const double* row = &A[3 * r];
        const double push =
            row[0] * correction[0] + row[1] * correction[1] + row[2] * correction[2];
        if (push <= 0.0) {
            continue;  // the correction keeps this row or moves it away from its bound
        }
        const double slack = bound[r] - (row[0] * raw[0] + row[1] * raw[1] + row[2] * raw[2]);
        if (slack <= 0.0) {
            return std::numeric_limits<double>::infinity();
        }
        use = std::max(use, push / slack);
    }
    return use;
}

// Passes of Dykstra's projections towards the nearest point that keeps every row, then of plain
// projections onto the rows still broken by rounding.
constexpr int32_t kNearestPasses = 200;
constexpr int32_t kSettlePasses = 16;

// Row r of the frame at x, minus its bound: positive when broken.
double Excess(const FrameRows& A, const double* bound, int32_t r, const double x[3]) {
    const double* row = &A[3 * r];
    return row[0] * x[0] + row[1] * x[1] + row[2] * x[2] - bound[r];
}

double SquaredNorm(const FrameRows& A, int32_t r) {
    const double* row = &A[3 * r];
    return row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
}

// x moved onto row r when it breaks it.
void ProjectOntoRow(const FrameRows& A, const double* bound, int32_t r, double x[3]) {
    const double excess = Excess(A, bound, r, x);
    const double norm = SquaredNorm(A, r);
    if (excess > 0.0 && norm > 0.0) {
        for (int32_t k = 0; k < 3; ++k) {
            x[k] -= excess / norm * A[3 * r + k];
        }
    }
}

bool KeepsRows(const FrameRows& A, const double* bound, const double x[3]) {
    for (int32_t r = 0; r < kRowsPerFrame; ++r) {
        if (Excess(A, bound, r, x) > 0.0) {
            return false;
        }
    }
    return true;
}

// Moves x to (about) the nearest point that keeps every row: Dykstra's alternating projections,
// which, unlike plain ones, converge to the nearest point of the intersection. False when the
// passes end with a row still broken.
bool ProjectOntoRows(const FrameRows& A, const double* bound, double x[3]) {
    std::array<double, 3 * kRowsPerFrame> increment{};
    for (int32_t pass = 0; pass < kNearestPasses; ++pass) {
        for (int32_t r = 0; r < kRowsPerFrame; ++r) {
            double* p = &increment[3 * r];
            double y[3] = {x[0] + p[0], x[1] + p[1], x[2] + p[2]};
            double projected[3] = {y[0], y[1], y[2]};
            ProjectOntoRow(A, bound, r, projected);
            for (int32_t k = 0; k < 3; ++k) {
                p[k] = y[k] - projected[k];
                x[k] = projected[k];
            }
        }
    }
    for (int32_t pass = 0; pass < kSettlePasses && !KeepsRows(A, bound, x); ++pass) {
        for (int32_t r = 0; r < kRowsPerFrame; ++r) {
            ProjectOntoRow(A, bound, r, x);
        }
    }
    return KeepsRows(A, bound, x);
}

}  // namespace

int32_t ClampIntoMargin(std::vector<double>& x, const std::vector<double>& raw,
                        const WindowInequality& rows, int32_t n) {
    if (!HoldsWindowRows(rows, n) || x.size() != static_cast<size_t>(3 * n) ||
        raw.size() != x.size()) {
        return 0;
    }
    const std::vector<FrameRows> frames = FrameCoefficients(*rows.a, n);
    const double* bound = rows.bound->data();
    int32_t scaled = 0;
    for (int32_t j = 0; j < n; ++j) {
        const double r[3] = {raw[j], raw[n + j], raw[2 * n + j]};
        const double c[3] = {x[j] - r[0], x[n + j] - r[1], x[2 * n + j] - r[2]};
        const double* frameBound = bound + kRowsPerFrame * j;
        const double use = MarginUse(frames[j], frameBound, r, c);
        if (use <= 1.0) {
            continue;
        }
        double moved[3] = {x[j], x[n + j], x[2 * n + j]};
        if (!ProjectOntoRows(frames[j], frameBound, moved)) {
            // No nearby point keeps every row: the share of the correction that does.
            const double share = std::isinf(use) ? 0.0 : 1.0 / use;
            for (int32_t k = 0; k < 3; ++k) {
                moved[k] = r[k] + share * c[k];
            }
        }
        for (int32_t k = 0; k < 3; ++k) {
            x[k * n + j] = moved[k];
        }
        ++scaled;
    }
    return scaled;
}

std::vector<double> MarginUses(const std::vector<double>& x, const std::vector<double>& raw,
                               const WindowInequality& rows, int32_t n) {
    if (!HoldsWindowRows(rows, n) || x.size() != static_cast<size_t>(3 * n) ||
        raw.size() != x.size()) {
        return {};
    }
    const std::vector<FrameRows> frames = FrameCoefficients(*rows.a, n);
    std::vector<double> uses(static_cast<size_t>(n), 0.0);
    for (int32_t j = 0; j < n; ++j) {
        const double r[3] = {raw[j], raw[n + j], raw[2 * n + j]};
        const double c[3] = {x[j] - r[0], x[n + j] - r[1], x[2 * n + j] - r[2]};
        uses[j] = MarginUse(frames[j], rows.bound->data() + kRowsPerFrame * j, r, c);
    }
    return uses;
}
