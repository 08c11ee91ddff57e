// Two doubles as one SSE2 or NEON register (GCC vector extension); the same IEEE operations as
// on scalars, two rows at a time. Loads and stores need only the alignment of a double.
#pragma once

#include <cstring>

#include "qpsolver/include/osqp.h"

namespace eis::qp {

typedef c_float Pair __attribute__((vector_size(16), aligned(8)));

inline Pair Load(const c_float* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(c_float* p, Pair v) {
    std::memcpy(p, &v, sizeof v);
}

inline Pair Both(c_float v) {
    return Pair{v, v};
}

}  // namespace eis::qp
