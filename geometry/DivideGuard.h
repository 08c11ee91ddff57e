// The divisor guard shared by the geometry code: a divisor whose magnitude is below 1e-6 is
// replaced by 1, with the error line naming the calling function.
#pragma once

constexpr float kDivideEpsilon = 1e-6f;

// `value`, or 1 after logging "Error: Divide Zero! Instead of 1" for `function` and `line`.
float GuardDivisor(float value, const char* function, int line);
double GuardDivisor(double value, const char* function, int line);

#define EIS_GUARD_DIVISOR(value) GuardDivisor((value), __func__, __LINE__)
