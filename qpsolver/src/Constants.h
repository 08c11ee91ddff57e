// Numeric constants of the method (units: those of the scaled problem unless noted).
#pragma once

#include "qpsolver/include/osqp.h"

namespace eis::qp {

constexpr c_float kRhoMin = 1e-6;
constexpr c_float kRhoMax = 1e6;
constexpr c_float kRhoEqualityFactor = 1e3;  // equality rows use this multiple of rho
constexpr c_float kRhoEqualityWidth = 1e-4;  // u - l below this makes a row an equality
constexpr c_float kMinScaling = 1e-4;
constexpr c_float kMaxScaling = 1e4;
constexpr c_float kDivisionGuard = 1e-30;  // 1 / OSQP_INFTY
// A scaled bound beyond this is infinite: an infinite bound scaled by the smallest factor.
constexpr c_float kInfiniteBound = OSQP_INFTY * kMinScaling;
constexpr c_float kApproximateFactor = 10.0;  // tolerance multiplier of the inaccurate outcomes
constexpr c_int kRhoIntervalPerCheck = 4;     // automatic interval = 4 termination checks
constexpr c_int kRhoIntervalFixed = 100;      // automatic interval without termination checks

// Row classes, decided from the scaled bounds.
enum RowClass : signed char { kLooseRow = -1, kInequalityRow = 0, kEqualityRow = 1 };

}  // namespace eis::qp
