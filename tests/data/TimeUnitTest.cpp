/*
 * Checks the conversion from ticks to microseconds, where level n means 1000^n ticks per second,
 * and the clamping of results that an integer type cannot hold.
 */
#include "data/TimeUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The tick factor's table holds exactly what the power gives, on every architecture.
TEST(TimeUnit, TickFactorIsThePowerOfAThousand) {
    for (int32_t level = -30; level <= 30; ++level) {
        EXPECT_EQ(TicksPerSecond(level), std::pow(1000.0, level)) << "level " << level;
    }
}

TEST(TimeUnit, MicrosecondsTruncateTowardZeroAndSaturate) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // At level 3 a tick is a nanosecond, so 1'000'000'999 ticks are 1'000'000.999 us and the
    // fraction is dropped. -1'999 ticks give -1 signed but clamp to 0 unsigned.
    struct Case {
        double ticks;
        int32_t level;
        int64_t signedUs;
        uint64_t unsignedUs;
    } const cases[] = {
        {1'000'000'999.0, 3, 1'000'000, 1'000'000},
        {-1'999.0, 3, -1, 0},
        {2.5, 0, 2'500'000, 2'500'000},
        {1e30, 2, kMax, std::numeric_limits<uint64_t>::max()},
        {-1e30, 2, kMin, 0},
        {1.0, -20, kMax, std::numeric_limits<uint64_t>::max()},  // a corrupt time level
        {nan, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(c.signedUs, TicksToMicrosSigned(c.ticks, c.level));
        EXPECT_EQ(c.unsignedUs, TicksToMicrosUnsigned(c.ticks, c.level));
    }
    // The result is first minus second, so an earlier first time gives a negative difference.
    EXPECT_EQ(-2.0, SignedTickDiff(3, 5));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), TruncToInt32(1e12));
    EXPECT_EQ(-7, TruncToInt32(-7.9));
}

}  // namespace
