/*
 * Size-checked matrix operations on nine-value vectors: MatrixMulti tests both operands, converts
 * them to the fixed-size form and lets Multiply3 do the sums.
 */
#include "geometry/Matrix3.h"

#include <algorithm>

#include "common/base/Log.h"

namespace {

constexpr size_t kMatrixSize = 9;

// Has no size check of its own: more than nine values would be written past the array, so
// MatrixMulti tests the sizes first.
Matrix3 ToMatrix3(const std::vector<double>& m) {
    Matrix3 fixed{};
    std::copy(m.begin(), m.end(), fixed.begin());
    return fixed;
}

}  // namespace

std::vector<double> MatrixMulti(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != kMatrixSize || b.size() != kMatrixSize) {
        EIS_LOGE("Error: matrix size is %d and %d, return IdentityMatrix!",
                 static_cast<int>(a.size()), static_cast<int>(b.size()));
        return std::vector<double>(kIdentity3.begin(), kIdentity3.end());
    }
    const Matrix3 product = Multiply3(ToMatrix3(a), ToMatrix3(b));
    return std::vector<double>(product.begin(), product.end());
}

void IdentityMatrix(std::vector<double>& m) {
    if (m.size() != kMatrixSize) {
        EIS_LOGE("Error: matrix size is %d!", static_cast<int>(m.size()));
    }
    m.assign(kIdentity3.begin(), kIdentity3.end());
}
