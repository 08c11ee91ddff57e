/*
 * Both overloads share one template that tests the magnitude, so negative divisors pass unchanged.
 */
#include "geometry/DivideGuard.h"

#include <cmath>

#include "common/base/Log.h"

namespace {

constexpr int kReplacement = 1;

template <typename T>
T Guard(T value, const char* function, int line) {
    // The replacement is positive whatever the sign: -1e-7 becomes 1. NaN fails this comparison
    // too and is also replaced.
    if (std::fabs(value) >= kDivideEpsilon) {
        return value;
    }
    LogWrite(::eis::platform::kLogError, EIS_TAG_ALGO,
             "[%s.%-4d] Error: Divide Zero! Instead of %d", function, line, kReplacement);
    return static_cast<T>(kReplacement);
}

}  // namespace

float GuardDivisor(float value, const char* function, int line) {
    return Guard(value, function, line);
}

double GuardDivisor(double value, const char* function, int line) {
    return Guard(value, function, line);
}
