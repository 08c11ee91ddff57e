// 3 x 3 matrices, row-major, nine doubles. Matrix3 is the fixed-size form kept in the per-row
// lists; MatrixMulti and IdentityMatrix work on the nine-value vectors of the warp results.
#pragma once

#include <array>
#include <vector>

using Matrix3 = std::array<double, 9>;

constexpr Matrix3 kIdentity3{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};

Matrix3 Multiply3(const Matrix3& a, const Matrix3& b);

// a * b when both hold nine values; otherwise the identity, with an error line.
std::vector<double> MatrixMulti(const std::vector<double>& a, const std::vector<double>& b);
// Sets `m` to the identity; a matrix that does not hold nine values is logged and given nine.
void IdentityMatrix(std::vector<double>& m);
