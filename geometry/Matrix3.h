// 3 x 3 matrices, row-major, nine doubles. Matrix3 is the fixed-size form kept in the per-row
// lists; MatrixMulti and IdentityMatrix work on the nine-value vectors of the warp results.
#pragma once

#include <array>
#include <vector>

using Matrix3 = std::array<double, 9>;

constexpr Matrix3 kIdentity3{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};

// a * b of two row-major 3 x 3 matrices, summed in the element type (float or double) in k order.
template <typename T>
std::array<T, 9> Multiply3(const std::array<T, 9>& a, const std::array<T, 9>& b) {
    std::array<T, 9> product{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            T sum = T(0);
            for (int k = 0; k < 3; ++k) {
                sum += a[row * 3 + k] * b[k * 3 + col];
            }
            product[row * 3 + col] = sum;
        }
    }
    return product;
}

// a * b when both hold nine values; otherwise the identity, with an error line.
std::vector<double> MatrixMulti(const std::vector<double>& a, const std::vector<double>& b);
// Sets `m` to the identity; a matrix that does not hold nine values is logged and given nine.
void IdentityMatrix(std::vector<double>& m);
