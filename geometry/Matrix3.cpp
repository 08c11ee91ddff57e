#include "geometry/Matrix3.h"

#include <algorithm>

#include "common/base/Log.h"

Matrix3 Multiply3(const Matrix3& a, const Matrix3& b) {
    Matrix3 product{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                sum += a[row * 3 + k] * b[k * 3 + col];
            }
            product[row * 3 + col] = sum;
        }
    }
    return product;
}

namespace {

constexpr size_t kMatrixSize = 9;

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
