// Four doubles as one AVX register (GCC vector extension) on x86-64, for the row pass of the
// reduced back end: the same IEEE operations lane by lane as on Pairs, so a product or a row step
// four rows at a time gives the bits of two Pairs. Code that handles Quads is compiled for AVX2
// (EIS_QP_QUAD_TARGET) and runs only where QuadsEnabled() says the processor has it; the check
// is made when a workspace is set up, not by an ifunc resolver (which runs before a sanitizer
// runtime is up). Elsewhere (64-bit Arm: NEON holds two doubles) Pairs do all the work.
#pragma once

#include "qpsolver/include/osqp.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define EIS_QP_QUADS 1
#define EIS_QP_QUAD_TARGET __attribute__((target("avx2")))
// Every call inside a Quad pass is inlined into it, so that the generic kernels it shares with
// the Pair pass are compiled for AVX2 there and take Quads in registers.
#define EIS_QP_QUAD_PASS __attribute__((target("avx2"), flatten))

namespace eis::qp {

typedef c_float Quad __attribute__((vector_size(32), aligned(8)));

EIS_QP_QUAD_TARGET inline Quad LoadQuad(const c_float* p) {
    return _mm256_loadu_pd(p);
}

EIS_QP_QUAD_TARGET inline void StoreQuad(c_float* p, Quad v) {
    _mm256_storeu_pd(p, v);
}

}  // namespace eis::qp
#else
#define EIS_QP_QUADS 0
#endif

namespace eis::qp {

// True when Quad passes can run: built for x86-64, the processor has AVX2, and tests have not
// turned them off.
bool QuadsEnabled();
// For tests comparing both paths: false makes QuadsEnabled() false for workspaces set up after.
void EnableQuads(bool enabled);

}  // namespace eis::qp
