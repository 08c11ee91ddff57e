/*
 * Strengthens the fidelity term of an already built problem, in place, for frames whose previous
 * path used much of their margin. MarginUses rates the frames, and each rating becomes a pull
 * added to both P and q.
 */
#include "algo/MarginRelax.h"

#include <algorithm>
#include <cmath>

namespace {

// Index of column c's diagonal entry in the upper triangle (the column's last), or -1.
int64_t DiagonalEntry(const CompressedColumns& upper, int64_t c) {
    // Rows ascend within a column, so an upper-triangle diagonal comes last; it is missing when
    // its value was too small to store.
    const CscIndex last = upper.colStart[c + 1] - 1;
    return last >= upper.colStart[c] && upper.rowIndex[last] == c ? last : -1;
}

bool FitsWindow(const OsqpProblem& problem, int32_t n) {
    const CompressedColumns& p = problem.upperP;
    return n > 0 && p.cols == 3 * n && p.colStart.size() == static_cast<size_t>(3 * n) + 1 &&
           !problem.q.isEmpty() && problem.q.size() == static_cast<uint32_t>(3 * n);
}

}  // namespace

int32_t RelaxTowardsMeasured(OsqpProblem& problem, const std::vector<double>& previous,
                             const std::vector<double>& raw, const double fidelity[3], int32_t n,
                             float start) {
    if (!RelaxesAt(start) || !FitsWindow(problem, n)) {
        return 0;
    }
    const std::vector<double> uses =
        MarginUses(previous, raw, WindowInequality{&problem.a, &problem.inequalityBound}, n);
    if (uses.empty()) {
        return 0;
    }
    int32_t pulled = 0;
    for (int32_t j = 0; j < n; ++j) {
        // With start 0.5, a use of 0.75 gives s = 0.5 and an extra of 5 times the fidelity;
        // infinite use clamps to 1.
        const double s = std::clamp((uses[j] - start) / (1.0 - start), 0.0, 1.0);
        if (!(s > 0.0)) {
            continue;
        }
        bool any = false;
        for (int32_t k = 0; k < 3; ++k) {
            const double extra = kRelaxGain * fidelity[k] * s * s;
            const int64_t c = static_cast<int64_t>(k) * n + j;
            const int64_t diagonal = DiagonalEntry(problem.upperP, c);
            if (!(extra > 0.0) || !std::isfinite(extra) || diagonal < 0) {
                continue;
            }
            // Both updates belong together: they add extra * (x - raw)^2 up to a constant, and
            // changing one alone would shift the pull's target away from raw.
            problem.upperP.values[diagonal] += 2.0 * extra;
            problem.q.data()[c] -= 2.0 * extra * raw[c];
            any = true;
        }
        // A frame counts once, however many of its axes were pulled.
        pulled += any ? 1 : 0;
    }
    return pulled;
}
