#include "qpsolver/src/Scaling.h"

#include <cmath>

#include "qpsolver/src/Constants.h"
#include "qpsolver/src/CscOps.h"
#include "qpsolver/src/Quad.h"
#include "qpsolver/src/VectorOps.h"

// Each round takes its factors from the norms the previous round's sweeps left, so that P and A
// are each read once per round. The cost factor gamma of a round is applied at the start of the
// next one, inside the same sweep: entry ((a * gamma) * d_i) * d_j is the rounding sequence of
// scaling by gamma at the end of the round and by D at the start of the next. The norms of gamma P
// are gamma times those of P, exactly, because rounding is monotone: for gamma > 0,
// max_k fl(gamma |a_k|) = fl(gamma max_k |a_k|).

namespace eis::qp {
namespace {

// Tiny norms (empty rows or columns) leave the scale alone instead of blowing it up.
c_float LimitScaling(c_float v) {
    const c_float atMost = v > kMaxScaling ? kMaxScaling : v;
    return v < kMinScaling ? 1.0 : atMost;
}

// out_k = 1 / sqrt(max(a_k, g b_k)), the norm limited. Separate from the updates below and free
// of aliasing, so that it vectorises: the square roots and divisions are most of a round's cost.
void FactorsOf(const c_float* __restrict a, const c_float* __restrict b, c_float g,
               c_float* __restrict out, c_int n) {
    for (c_int k = 0; k < n; ++k) {
        const c_float gb = g * b[k];
        out[k] = LimitScaling(a[k] > gb ? a[k] : gb);
    }
    // A loop of its own: fused with the one above, the compiler folds 1 / sqrt(1) into a branch.
    for (c_int k = 0; k < n; ++k) {
        out[k] = 1.0 / std::sqrt(out[k]);
    }
}

void MultiplyInto(c_float* __restrict acc, const c_float* __restrict f, c_int n) {
    for (c_int k = 0; k < n; ++k) {
        acc[k] *= f[k];
    }
}

// q <- f (g q), the previous round's cost factor first; returns |q|_inf afterwards.
c_float ScaleCost(c_float* __restrict q, const c_float* __restrict f, c_float g, c_int n) {
    c_float norm = 0.0;
    for (c_int j = 0; j < n; ++j) {
        const c_float qj = f[j] * (q[j] * g);
        q[j] = qj;
        const c_float size = std::fabs(qj);
        norm = size > norm ? size : norm;
    }
    return norm;
}

// One equilibration round of the KKT matrix [P A'; A 0] followed by the cost scaling. Returns the
// round's cost factor, which the caller applies to P and q (in the next round or at the end).
c_float RuizRound(Scaling& s, const ScalingScratch& w, c_float gammaPrev, csc& P, c_float* q,
                  csc& A) {
    const c_int n = P.n;
    const c_int m = A.m;
    // The columns take max(|gamma_prev P|, |A|) per column; the row norms count once.
    FactorsOf(w.normA, w.normP, gammaPrev, w.factorX, n);
    FactorsOf(w.normRow, w.normRow, 1.0, w.factorZ, m);
    MultiplyInto(s.D.data(), w.factorX, n);
    MultiplyInto(s.E.data(), w.factorZ, m);
    const c_float normQ = LimitScaling(ScaleCost(q, w.factorX, gammaPrev, n));
    ScaleSymUpper(P, gammaPrev, w.factorX, w.normP);
    ScaleRowsCols(A, w.factorZ, w.factorX, w.normA, w.normRow);

    // Cost scaling: bring the mean column norm of P or the size of q to one.
    c_float sum = 0.0;
    for (c_int j = 0; j < n; ++j) {
        sum += w.normP[j];
    }
    const c_float meanP = sum / static_cast<c_float>(n);
    const c_float gamma = 1.0 / LimitScaling(meanP > normQ ? meanP : normQ);
    s.c *= gamma;
    return gamma;
}

void Reciprocal(const c_float* v, c_float* out, c_int n) {
    for (c_int k = 0; k < n; ++k) {
        out[k] = 1.0 / v[k];
    }
}

void ScaleProblemWith(Scaling& s, const ScalingScratch& w, c_int rounds, csc& P, c_float* q, csc& A,
                      c_float* l, c_float* u) {
    const c_int n = P.n;
    const c_int m = A.m;
    Fill(s.D.data(), n, 1.0);
    Fill(s.E.data(), m, 1.0);
    s.c = 1.0;
    if (rounds > 0) {
        // A sweep with the unit factors leaves the data as it is and yields its norms.
        ScaleSymUpper(P, 1.0, s.D.data(), w.normP);
        ScaleRowsCols(A, s.E.data(), s.D.data(), w.normA, w.normRow);
        c_float gamma = 1.0;
        for (c_int r = 0; r < rounds; ++r) {
            gamma = RuizRound(s, w, gamma, P, q, A);
        }
        ScaleValues(P, gamma);
        for (c_int j = 0; j < n; ++j) {
            q[j] *= gamma;
        }
    }
    s.cinv = 1.0 / s.c;
    Reciprocal(s.D.data(), s.Dinv.data(), n);
    Reciprocal(s.E.data(), s.Einv.data(), m);
    ElementProduct(s.E.data(), l, l, m);
    ElementProduct(s.E.data(), u, u, m);
}

#if EIS_QP_QUADS
// The same code compiled for AVX2: its element-wise loops (the factors' square roots and
// divisions above all) then take four values at a time, each with the same IEEE operations.
EIS_QP_QUAD_PASS void ScaleProblemQuads(Scaling& s, const ScalingScratch& w, c_int rounds, csc& P,
                                        c_float* q, csc& A, c_float* l, c_float* u) {
    ScaleProblemWith(s, w, rounds, P, q, A, l, u);
}
#endif

}  // namespace

bool Scaling::Allocate(c_int n, c_int m) {
    const auto nn = static_cast<size_t>(n);
    const auto mm = static_cast<size_t>(m);
    return D.Allocate(nn) && E.Allocate(mm) && Dinv.Allocate(nn) && Einv.Allocate(mm);
}

void ScaleProblem(Scaling& s, const ScalingScratch& w, c_int rounds, csc& P, c_float* q, csc& A,
                  c_float* l, c_float* u) {
#if EIS_QP_QUADS
    if (QuadsEnabled()) {
        ScaleProblemQuads(s, w, rounds, P, q, A, l, u);
        return;
    }
#endif
    ScaleProblemWith(s, w, rounds, P, q, A, l, u);
}

}  // namespace eis::qp
