// y = A' x on compressed columns of any index width, each column summed from zero in storage
// order. Four columns at a time, each with its own sum in its own order: four independent chains
// of additions instead of one, the same result bit for bit as one column after the other.
#pragma once

#include "qpsolver/include/osqp.h"

namespace eis::qp {

template <typename Index>
void TransposedProduct(Index cols, const Index* ptr, const Index* row, const c_float* val,
                       const c_float* x, c_float* y) {
    auto finish = [&](c_float sum, Index begin, Index end) {
        for (Index p = begin; p < end; ++p) {
            sum += val[p] * x[row[p]];
        }
        return sum;
    };
    Index j = 0;
    for (; j + 4 <= cols; j += 4) {
        const Index b0 = ptr[j];
        const Index b1 = ptr[j + 1];
        const Index b2 = ptr[j + 2];
        const Index b3 = ptr[j + 3];
        const Index e3 = ptr[j + 4];
        Index common = b1 - b0;
        common = b2 - b1 < common ? b2 - b1 : common;
        common = b3 - b2 < common ? b3 - b2 : common;
        common = e3 - b3 < common ? e3 - b3 : common;
        c_float s0 = 0.0;
        c_float s1 = 0.0;
        c_float s2 = 0.0;
        c_float s3 = 0.0;
        for (Index k = 0; k < common; ++k) {
            s0 += val[b0 + k] * x[row[b0 + k]];
            s1 += val[b1 + k] * x[row[b1 + k]];
            s2 += val[b2 + k] * x[row[b2 + k]];
            s3 += val[b3 + k] * x[row[b3 + k]];
        }
        y[j] = finish(s0, b0 + common, b1);
        y[j + 1] = finish(s1, b1 + common, b2);
        y[j + 2] = finish(s2, b2 + common, b3);
        y[j + 3] = finish(s3, b3 + common, e3);
    }
    for (; j < cols; ++j) {
        y[j] = finish(0.0, ptr[j], ptr[j + 1]);
    }
}

}  // namespace eis::qp
