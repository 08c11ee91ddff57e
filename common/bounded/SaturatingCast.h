// Float-to-integer conversion that is defined for every input: truncation toward zero, saturated
// at the target type's range, NaN as 0. Every conversion of a time or a position computed in
// floating point goes through it, so a huge or non-finite intermediate cannot make one undefined.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace eis {

template <typename Int>
Int SaturatingTrunc(double value) {
    static_assert(std::is_integral<Int>::value, "an integer target");
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    // The limits as doubles: an upper limit above 2^53 rounds up to a power of two, so >=.
    if (truncated >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    if (truncated <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(truncated);
}

}  // namespace eis
