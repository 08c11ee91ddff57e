/*
 * Computes untabled tick rates with std::pow and truncates doubles through SaturatingTrunc.
 */
#include "data/TimeUnit.h"

#include <cmath>

double time_unit_detail::UntabledTicksPerSecond(int32_t level) {
    return std::pow(1000.0, level);
}

int32_t TruncToInt32(double value) {
    return eis::SaturatingTrunc<int32_t>(value);
}
