// Float-to-integer conversion that is defined for every input.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/bounded/SaturatingCast.h"

namespace {

using eis::SaturatingTrunc;

// Neither constant compares like an ordinary number: NaN fails every ordered comparison, so range
// checks alone do not catch it.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each row holds one double and the result for three targets, so one value can fit one type and
// overflow another: 2147483648.5 saturates to kMax32 but truncates to 2147483648 in both 64-bit
// types.
TEST(SaturatingTrunc, TruncatesTowardZeroAndSaturatesAtTheTargetRange) {
    struct Case {
        double value;
        int32_t int32;
        int64_t int64;
        uint64_t uint64;
    };
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
    constexpr uint64_t kMaxU64 = std::numeric_limits<uint64_t>::max();
    // 9223372036854775808.0 is 2^63, one above kMax64 and also what kMax64 rounds to as a double.
    // A check for strictly greater than the converted limit would let it through.
    const Case cases[] = {
        {2.9, 2, 2, 2},
        {-2.9, -2, -2, 0},
        {2147483647.0, kMax32, 2147483647, 2147483647},
        {2147483648.5, kMax32, 2147483648, 2147483648},
        {-2147483649.0, kMin32, -2147483649LL, 0},
        {9223372036854775808.0, kMax32, kMax64, 9223372036854775808ULL},
        {1e30, kMax32, kMax64, kMaxU64},
        {-1e30, kMin32, kMin64, 0},
        {kInf, kMax32, kMax64, kMaxU64},
        {-kInf, kMin32, kMin64, 0},
        {kNaN, 0, 0, 0},
        {1e-30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingTrunc<int32_t>(c.value), c.int32) << c.value;
        EXPECT_EQ(SaturatingTrunc<int64_t>(c.value), c.int64) << c.value;
        EXPECT_EQ(SaturatingTrunc<uint64_t>(c.value), c.uint64) << c.value;
    }
}

}  // namespace
