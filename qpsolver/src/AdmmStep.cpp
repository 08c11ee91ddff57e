#include "qpsolver/src/AdmmStep.h"

#include "qpsolver/src/Pair.h"
#include "qpsolver/src/Quad.h"
#include "qpsolver/src/SolverState.h"

namespace eis::qp {
namespace {

// x <- alpha x~ + (1 - alpha) x in place, and with keepDelta the step delta x.
template <bool kKeepDelta>
void RelaxX(OSQPSolverState& s, const c_float* __restrict xt, c_float alpha, c_float beta) {
    c_float* __restrict x = s.x;
    c_float* __restrict dx = s.deltaX.data();
    const c_int n = s.n();
    for (c_int j = 0; j < n; ++j) {
        const c_float next = alpha * xt[j] + beta * x[j];
        if (kKeepDelta) {
            dx[j] = next - x[j];
        }
        x[j] = next;
    }
}

// The back end's x~ into x: a back end that holds x itself writes it out only when published.
template <typename System>
void RelaxX(OSQPSolverState& s, System& system, const c_float* xt, c_float alpha, c_float beta,
            bool publish) {
    if constexpr (System::kHoldsX) {
        system.RelaxX(alpha, beta, publish ? s.x : nullptr, s.deltaX.data());
    } else if (publish) {
        RelaxX<true>(s, xt, alpha, beta);
    } else {
        RelaxX<false>(s, xt, alpha, beta);
    }
}

// The per-row arrays of the step; z and y are updated in place.
struct RowArrays {
    c_float alpha;
    c_float beta;
    const c_float* rho;
    const c_float* rhoInv;
    const c_float* l;
    const c_float* u;
    c_float* z;
    c_float* y;
    c_float* dy;  // null: the step of y is not kept
};

// count rows: z~, its relaxation, the projection onto [l, u] and the multiplier step. With nu from
// the back end, z~ = b_z + nu / rho. Without it, rows holds (A x)_i on entry, which is z~ (the
// back end's nu_i = rho_i ((A x)_i - b_z,i) cancels), and leaves with diag(rho) b_z of the next
// step, rho_i z_i - y_i. With kUniformRho, rho[0] and rhoInv[0] hold for every row.
template <bool kSolvesNu, bool kKeepDeltaY, bool kUniformRho>
void UpdateRowRange(c_int count, c_float alpha, c_float beta, const c_float* __restrict rho,
                    const c_float* __restrict rhoInv, const c_float* __restrict l,
                    const c_float* __restrict u, c_float* __restrict rows, c_float* __restrict z,
                    c_float* __restrict y, c_float* __restrict dy) {
    for (c_int i = 0; i < count; ++i) {
        const c_float rhoI = rho[kUniformRho ? 0 : i];
        const c_float rhoInvI = rhoInv[kUniformRho ? 0 : i];
        const c_float zPrev = z[i];
        const c_float zt = kSolvesNu ? (zPrev - rhoInvI * y[i]) + rhoInvI * rows[i] : rows[i];
        const c_float relaxed = alpha * zt + beta * zPrev;
        const c_float v = relaxed + rhoInvI * y[i];
        const c_float lower = v > l[i] ? v : l[i];
        const c_float zi = lower < u[i] ? lower : u[i];
        z[i] = zi;
        const c_float step = rhoI * (relaxed - zi);
        if (kKeepDeltaY) {
            dy[i] = step;
        }
        const c_float yi = y[i] + step;
        y[i] = yi;
        if (!kSolvesNu) {
            rows[i] = rhoI * zi - yi;
        }
    }
}

// Two rows (Pair) or four (Quad) as one value: its loads and stores.
struct PairLanes {
    using V = Pair;
    static void Get(const c_float* p, V& v) { v = Load(p); }
    static void Put(c_float* p, const V& v) { Store(p, v); }
};

#if EIS_QP_QUADS
struct QuadLanes {
    using V = Quad;
    // Through references: a Quad passed or returned by value outside AVX2 code changes the ABI.
    EIS_QP_QUAD_TARGET static void Get(const c_float* p, V& v) { v = LoadQuad(p); }
    EIS_QP_QUAD_TARGET static void Put(c_float* p, const V& v) { StoreQuad(p, v); }
};
#endif

// The same for the rows of one lane value given (A x)_i in ax, in explicit vectors: z and y (and
// dy) at those rows updated; next receives their next diag(rho) b_z. Lane values by reference and
// always inlined: the Quad form exists only inside a pass compiled for AVX2.
template <typename Lanes, bool kKeepDeltaY>
__attribute__((always_inline)) inline void UpdateRowLanes(
    const typename Lanes::V& ax, const typename Lanes::V& a, const typename Lanes::V& b,
    const typename Lanes::V& r, const typename Lanes::V& ri, const c_float* __restrict l,
    const c_float* __restrict u, c_float* __restrict z, c_float* __restrict y,
    c_float* __restrict dy, typename Lanes::V& next) {
    using V = typename Lanes::V;
    V zPrev;
    V yPrev;
    Lanes::Get(z, zPrev);
    Lanes::Get(y, yPrev);
    const V relaxed = a * ax + b * zPrev;
    const V v = relaxed + ri * yPrev;
    V lo;
    V up;
    Lanes::Get(l, lo);
    Lanes::Get(u, up);
    const V lower = v > lo ? v : lo;
    const V zi = lower < up ? lower : up;
    Lanes::Put(z, zi);
    const V step = r * (relaxed - zi);
    if (kKeepDeltaY) {
        Lanes::Put(dy, step);
    }
    const V yi = yPrev + step;
    Lanes::Put(y, yi);
    next = r * zi - yi;
}

template <bool kKeepDeltaY>
inline Pair UpdateRowPair(Pair ax, Pair a, Pair b, Pair r, Pair ri, const c_float* __restrict l,
                          const c_float* __restrict u, c_float* __restrict z, c_float* __restrict y,
                          c_float* __restrict dy) {
    Pair next;
    UpdateRowLanes<PairLanes, kKeepDeltaY>(ax, a, b, r, ri, l, u, z, y, dy, next);
    return next;
}

// Rows given (A x)_i and one rho, two rows at a time, so that short runs need no set-up of their
// own.
template <bool kKeepDeltaY>
void UpdateRowPairs(c_int count, c_float alpha, c_float beta, c_float rho, c_float rhoInv,
                    const c_float* __restrict l, const c_float* __restrict u,
                    c_float* __restrict rows, c_float* __restrict z, c_float* __restrict y,
                    c_float* __restrict dy) {
    const Pair a = Both(alpha);
    const Pair b = Both(beta);
    const Pair r = Both(rho);
    const Pair ri = Both(rhoInv);
    c_int i = 0;
    for (; i + 2 <= count; i += 2) {
        Store(rows + i, UpdateRowPair<kKeepDeltaY>(Load(rows + i), a, b, r, ri, l + i, u + i, z + i,
                                                   y + i, kKeepDeltaY ? dy + i : nullptr));
    }
    if (i < count) {
        UpdateRowRange<false, kKeepDeltaY, true>(count - i, alpha, beta, &rho, &rhoInv, l + i,
                                                 u + i, rows + i, z + i, y + i,
                                                 kKeepDeltaY ? dy + i : nullptr);
    }
}

#if EIS_QP_QUADS
// UpdateRowPairs four rows at a time, the rest as there.
template <bool kKeepDeltaY>
EIS_QP_QUAD_PASS void UpdateRowQuads(c_int count, c_float alpha, c_float beta, c_float rho,
                                     c_float rhoInv, const c_float* __restrict l,
                                     const c_float* __restrict u, c_float* __restrict rows,
                                     c_float* __restrict z, c_float* __restrict y,
                                     c_float* __restrict dy) {
    const Quad a = {alpha, alpha, alpha, alpha};
    const Quad b = {beta, beta, beta, beta};
    const Quad r = {rho, rho, rho, rho};
    const Quad ri = {rhoInv, rhoInv, rhoInv, rhoInv};
    c_int i = 0;
    for (; i + 4 <= count; i += 4) {
        Quad next;
        UpdateRowLanes<QuadLanes, kKeepDeltaY>(LoadQuad(rows + i), a, b, r, ri, l + i, u + i, z + i,
                                               y + i, kKeepDeltaY ? dy + i : nullptr, next);
        StoreQuad(rows + i, next);
    }
    UpdateRowPairs<kKeepDeltaY>(count - i, alpha, beta, rho, rhoInv, l + i, u + i, rows + i, z + i,
                                y + i, kKeepDeltaY ? dy + i : nullptr);
}
#endif

// Rows given (A x)_i and one rho, four rows at a time with Quads, else two.
template <bool kKeepDeltaY>
void UpdateRowRun(bool quads, c_int count, c_float alpha, c_float beta, c_float rho, c_float rhoInv,
                  const c_float* l, const c_float* u, c_float* rows, c_float* z, c_float* y,
                  c_float* dy) {
#if EIS_QP_QUADS
    if (quads) {
        UpdateRowQuads<kKeepDeltaY>(count, alpha, beta, rho, rhoInv, l, u, rows, z, y, dy);
        return;
    }
#endif
    (void)quads;
    UpdateRowPairs<kKeepDeltaY>(count, alpha, beta, rho, rhoInv, l, u, rows, z, y, dy);
}

// All rows of the step, by the per-row arrays.
template <bool kSolvesNu>
void UpdateRows(const RowArrays& a, c_int m, c_float* rows) {
    if (a.dy != nullptr) {
        UpdateRowRange<kSolvesNu, true, false>(m, a.alpha, a.beta, a.rho, a.rhoInv, a.l, a.u, rows,
                                               a.z, a.y, a.dy);
    } else {
        UpdateRowRange<kSolvesNu, false, false>(m, a.alpha, a.beta, a.rho, a.rhoInv, a.l, a.u, rows,
                                                a.z, a.y, nullptr);
    }
}

// Rows begin .. end - 1 (rows indexed like the other arrays) with one rho and 1/rho.
void UpdateRunRows(const RowArrays& a, bool quads, c_int begin, c_int end, c_float rho,
                   c_float rhoInv, c_float* rows) {
    const c_int count = end - begin;
    if (a.dy != nullptr) {
        UpdateRowRun<true>(quads, count, a.alpha, a.beta, rho, rhoInv, a.l + begin, a.u + begin,
                           rows + begin, a.z + begin, a.y + begin, a.dy + begin);
    } else {
        UpdateRowRun<false>(quads, count, a.alpha, a.beta, rho, rhoInv, a.l + begin, a.u + begin,
                            rows + begin, a.z + begin, a.y + begin, nullptr);
    }
}

void UpdateAllRows(KktLdl& system, const RowArrays& a, c_int m) {
    UpdateRows<true>(a, m, system.RowSource());
}

// Rows of one entry each: the row pass inside the products' own pass, rho per row.
template <bool kKeepDeltaY>
void UpdateSingleRows(ReducedLdl& system, const RowArrays& a) {
    const Pair alpha = Both(a.alpha);
    const Pair beta = Both(a.beta);
    system.UpdateSingleRows(
        [&](c_int i, Pair ax) {
            return UpdateRowPair<kKeepDeltaY>(ax, alpha, beta, Load(a.rho + i), Load(a.rhoInv + i),
                                              a.l + i, a.u + i, a.z + i, a.y + i,
                                              kKeepDeltaY ? a.dy + i : nullptr);
        },
        [&](c_int i, c_float ax) {
            UpdateRowRange<false, kKeepDeltaY, false>(1, a.alpha, a.beta, a.rho + i, a.rhoInv + i,
                                                      a.l + i, a.u + i, &ax, a.z + i, a.y + i,
                                                      kKeepDeltaY ? a.dy + i : nullptr);
            return ax;
        });
}

#if EIS_QP_QUADS
// UpdateSingleRows four rows at a time, the rest as there.
template <bool kKeepDeltaY>
EIS_QP_QUAD_PASS void UpdateSingleRowQuads(ReducedLdl& system, const RowArrays& a) {
    const Quad alpha = {a.alpha, a.alpha, a.alpha, a.alpha};
    const Quad beta = {a.beta, a.beta, a.beta, a.beta};
    const Pair alphaPair = Both(a.alpha);
    const Pair betaPair = Both(a.beta);
    system.UpdateSingleRowQuads(
        [&](c_int i, const Quad& ax, Quad& next) {
            Quad rho;
            Quad rhoInv;
            QuadLanes::Get(a.rho + i, rho);
            QuadLanes::Get(a.rhoInv + i, rhoInv);
            UpdateRowLanes<QuadLanes, kKeepDeltaY>(ax, alpha, beta, rho, rhoInv, a.l + i, a.u + i,
                                                   a.z + i, a.y + i,
                                                   kKeepDeltaY ? a.dy + i : nullptr, next);
        },
        [&](c_int i, Pair ax) {
            return UpdateRowPair<kKeepDeltaY>(ax, alphaPair, betaPair, Load(a.rho + i),
                                              Load(a.rhoInv + i), a.l + i, a.u + i, a.z + i,
                                              a.y + i, kKeepDeltaY ? a.dy + i : nullptr);
        },
        [&](c_int i, c_float ax) {
            UpdateRowRange<false, kKeepDeltaY, false>(1, a.alpha, a.beta, a.rho + i, a.rhoInv + i,
                                                      a.l + i, a.u + i, &ax, a.z + i, a.y + i,
                                                      kKeepDeltaY ? a.dy + i : nullptr);
            return ax;
        });
}
#endif

// Rows of one entry each, four at a time with Quads, else two.
template <bool kKeepDeltaY>
void UpdateSingleRowLanes(ReducedLdl& system, const RowArrays& a) {
#if EIS_QP_QUADS
    if (system.Blocks().Quads()) {
        UpdateSingleRowQuads<kKeepDeltaY>(system, a);
        return;
    }
#endif
    UpdateSingleRows<kKeepDeltaY>(system, a);
}

void UpdateAllRows(ReducedLdl& system, const RowArrays& a, c_int m) {
    if (system.SinglesOnly()) {
        if (a.dy != nullptr) {
            UpdateSingleRowLanes<true>(system, a);
        } else {
            UpdateSingleRowLanes<false>(system, a);
        }
        return;
    }
    const RhoRuns& runs = system.Runs();
    const bool quads = system.Blocks().Quads();
    system.UpdateRows([&a, &runs, m, quads](c_float* rows) {
        if (!runs.Worthwhile()) {
            UpdateRows<false>(a, m, rows);
            return;
        }
        for (c_int k = 0; k < runs.Count(); ++k) {
            UpdateRunRows(a, quads, runs.Begin(k), runs.End(k), runs.Rho(k), runs.RhoInv(k), rows);
        }
    });
}

template <typename System>
void Step(OSQPSolverState& s, System& system, bool publish) {
    const c_float alpha = s.settings.alpha;
    const c_float beta = 1.0 - alpha;
    const StepRhs rhs{s.x, s.z, s.y.data(), s.q.data(), s.rhoInvVec.data(), s.settings.sigma};
    if constexpr (!System::kSolvesNu) {
        if (!s.rowRhsReady) {
            system.Prepare(rhs);
        }
    }
    const c_float* xt = system.SolveX(rhs);
    RelaxX(s, system, xt, alpha, beta, publish);
    const RowArrays rows{alpha,
                         beta,
                         s.rhoVec.data(),
                         s.rhoInvVec.data(),
                         s.l.data(),
                         s.u.data(),
                         s.z,
                         s.y.data(),
                         publish ? s.deltaY.data() : nullptr};
    UpdateAllRows(system, rows, s.m());
    s.rowRhsReady = !System::kSolvesNu;
}

}  // namespace

void AdmmStep(OSQPSolverState& s, bool publish) {
    if (s.linsys == &s.reduced) {
        Step(s, s.reduced, publish);
    } else {
        Step(s, s.kkt, publish);
    }
}

}  // namespace eis::qp
