#include "qpsolver/src/Scaling.h"

#include <cmath>

#include "qpsolver/src/Constants.h"
#include "qpsolver/src/CscOps.h"
#include "qpsolver/src/VectorOps.h"

namespace eis::qp {
namespace {

// Tiny norms (empty rows or columns) leave the scale alone instead of blowing it up.
c_float LimitScaling(c_float v) {
    if (v < kMinScaling) {
        return 1.0;
    }
    return v > kMaxScaling ? kMaxScaling : v;
}

void NormsToFactors(c_float* v, c_int n) {
    for (c_int k = 0; k < n; ++k) {
        v[k] = 1.0 / std::sqrt(LimitScaling(v[k]));
    }
}

void MultiplyInto(c_float* acc, const c_float* f, c_int n) {
    for (c_int k = 0; k < n; ++k) {
        acc[k] *= f[k];
    }
}

void Reciprocal(const c_float* v, c_float* out, c_int n) {
    for (c_int k = 0; k < n; ++k) {
        out[k] = 1.0 / v[k];
    }
}

// One equilibration round of the KKT matrix [P A'; A 0] followed by the cost scaling.
void RuizRound(Scaling& s, csc& P, c_float* q, csc& A) {
    const c_int n = P.n;
    const c_int m = A.m;
    SymUpperColNorms(P, s.deltaX.data());
    ColAndRowNorms(A, s.deltaXA.data(), s.deltaZ.data());
    for (c_int j = 0; j < n; ++j) {
        if (s.deltaXA[j] > s.deltaX[j]) {
            s.deltaX[j] = s.deltaXA[j];
        }
    }
    NormsToFactors(s.deltaX.data(), n);
    NormsToFactors(s.deltaZ.data(), m);

    ScaleRowsCols(P, s.deltaX.data(), s.deltaX.data());
    ScaleRowsCols(A, s.deltaZ.data(), s.deltaX.data());
    ElementProduct(s.deltaX.data(), q, q, n);
    MultiplyInto(s.D.data(), s.deltaX.data(), n);
    MultiplyInto(s.E.data(), s.deltaZ.data(), m);

    // Cost scaling: bring the mean column norm of P or the size of q to one.
    SymUpperColNorms(P, s.deltaX.data());
    c_float sum = 0.0;
    for (c_int j = 0; j < n; ++j) {
        sum += s.deltaX[j];
    }
    const c_float meanP = sum / static_cast<c_float>(n);
    const c_float normQ = LimitScaling(NormInf(q, n));
    const c_float gamma = 1.0 / LimitScaling(meanP > normQ ? meanP : normQ);
    ScaleValues(P, gamma);
    for (c_int j = 0; j < n; ++j) {
        q[j] *= gamma;
    }
    s.c *= gamma;
}

}  // namespace

bool Scaling::Allocate(c_int n, c_int m) {
    const auto nn = static_cast<size_t>(n);
    const auto mm = static_cast<size_t>(m);
    return D.Allocate(nn) && E.Allocate(mm) && Dinv.Allocate(nn) && Einv.Allocate(mm) &&
           deltaX.Allocate(nn) && deltaXA.Allocate(nn) && deltaZ.Allocate(mm);
}

void ScaleProblem(Scaling& s, c_int rounds, csc& P, c_float* q, csc& A, c_float* l, c_float* u) {
    const c_int n = P.n;
    const c_int m = A.m;
    Fill(s.D.data(), n, 1.0);
    Fill(s.E.data(), m, 1.0);
    s.c = 1.0;
    for (c_int r = 0; r < rounds; ++r) {
        RuizRound(s, P, q, A);
    }
    s.cinv = 1.0 / s.c;
    Reciprocal(s.D.data(), s.Dinv.data(), n);
    Reciprocal(s.E.data(), s.Einv.data(), m);
    ElementProduct(s.E.data(), l, l, m);
    ElementProduct(s.E.data(), u, u, m);
}

}  // namespace eis::qp
