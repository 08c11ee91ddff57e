/*
 * Builds the matrices densely, row by row and axis by axis, then compresses them. Variables are
 * ordered by axis, then frame, so variable axis * frames + f is one axis of one frame. The
 * reference path meets every constraint: it lies mid-box, 0.03 inside each corner row and exactly
 * on the pinned ends, so the problem is feasible for any positive frame count.
 */
#include "tests/support/PathProblem.h"

#include <cmath>

namespace eis::qp::testing {
namespace {

constexpr c_int kAxes = 3;
constexpr c_int kCornerRows = 19;  // per frame
constexpr c_float kBoxMargin = 0.05;
constexpr c_float kCornerMargin = 0.03;

// Gram matrix of the order-th finite difference over `frames` samples, added with `weight`.
void AddDifferenceGram(std::vector<std::vector<c_float>>& P, c_int offset, c_int frames,
                       c_int order, c_float weight) {
    static const c_float kStencils[4][4] = {
        {1, 0, 0, 0}, {-1, 1, 0, 0}, {1, -2, 1, 0}, {-1, 3, -3, 1}};
    const c_float* s = kStencils[order];
    // Adds weight * s * s' for each full window of samples; with order 1 and weight 10, each
    // neighbouring pair gets 10 on both diagonal entries and -10 off the diagonal. With too few
    // frames for one window nothing is added.
    for (c_int row = 0; row + order < frames; ++row) {
        for (c_int a = 0; a <= order; ++a) {
            for (c_int b = 0; b <= order; ++b) {
                P[offset + row + a][offset + row + b] += weight * s[a] * s[b];
            }
        }
    }
}

c_float Reference(c_int axis, c_int frame) {
    const c_float t = static_cast<c_float>(frame);
    const c_float shake = 0.04 * std::sin(2.3 * t + axis) * std::cos(0.7 * t * (axis + 1));
    return 0.3 * std::sin(0.15 * t + 0.8 * axis) + shake;
}

}  // namespace

QpProblem PathSmoothingProblem(c_int frames) {
    const c_int n = kAxes * frames;
    std::vector<std::vector<c_float>> P(n, std::vector<c_float>(n, 0.0));
    std::vector<std::vector<c_float>> A;
    QpProblem p;
    for (c_int axis = 0; axis < kAxes; ++axis) {
        const c_int offset = axis * frames;
        // Weights carry the factor 2 already, as the solver minimises half of x'Px: 2 * (1, 5, 20,
        // 20) gives 2, 10, 40, 40.
        AddDifferenceGram(P, offset, frames, 0, 2.0);
        AddDifferenceGram(P, offset, frames, 1, 10.0);
        AddDifferenceGram(P, offset, frames, 2, 40.0);
        AddDifferenceGram(P, offset, frames, 3, 40.0);
    }
    for (c_int axis = 0; axis < kAxes; ++axis) {
        for (c_int f = 0; f < frames; ++f) {
            p.q.push_back(-2.0 * Reference(axis, f));
        }
    }
    auto addRow = [&](const std::vector<std::pair<c_int, c_float>>& entries, c_float lo,
                      c_float hi) {
        std::vector<c_float> row(static_cast<size_t>(n), 0.0);
        for (const auto& [column, value] : entries) {
            row[column] = value;
        }
        A.push_back(row);
        p.l.push_back(lo);
        p.u.push_back(hi);
    };
    for (c_int f = 0; f < frames; ++f) {
        for (c_int axis = 0; axis < kAxes; ++axis) {
            const c_float r = Reference(axis, f);
            addRow({{axis * frames + f, 1.0}}, r - kBoxMargin, r + kBoxMargin);
        }
        // Corners of the crop window: a direction mixing the three rotation axes.
        for (c_int k = 0; k < kCornerRows; ++k) {
            const c_float theta = 2.0 * M_PI * k / kCornerRows;
            const c_float c[kAxes] = {std::cos(theta), std::sin(theta), 0.5 * std::cos(2 * theta)};
            c_float atRef = 0.0;
            std::vector<std::pair<c_int, c_float>> entries;
            for (c_int axis = 0; axis < kAxes; ++axis) {
                entries.push_back({axis * frames + f, c[axis]});
                atRef += c[axis] * Reference(axis, f);
            }
            // Bounded from above only. These rows can bind before the boxes do: for k = 0 the
            // direction is (1, 0, 0.5), so box moves of 0.05 could add 0.075, more than the 0.03
            // allowed.
            addRow(entries, -OSQP_INFTY, atRef + kCornerMargin);
        }
    }
    // Equal bounds make these rows equalities, in addition to the box rows of the same variables.
    for (c_int f : {c_int{0}, frames - 1}) {
        for (c_int axis = 0; axis < kAxes; ++axis) {
            const c_float r = Reference(axis, f);
            addRow({{axis * frames + f, 1.0}}, r, r);
        }
    }
    p.P = CscMatrix::FromDense(P, n, /*upperOnly=*/true);
    p.A = CscMatrix::FromDense(A, n, /*upperOnly=*/false);
    p.A.rows = static_cast<c_int>(A.size());
    return p;
}

}  // namespace eis::qp::testing
