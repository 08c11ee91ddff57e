// The build's floating point is strict IEEE on every target: a product is rounded before it is
// added (no contraction into a fused multiply-add, which GCC does by default on 64-bit Arm), so
// the library computes the same bits on each architecture. Built with the flags every library
// target gets.
#include <gtest/gtest.h>

#include <cmath>

namespace {

// a * a = 1 + 2^-29 + 2^-60 exactly; rounded to a double it loses the 2^-60.
TEST(StrictFloatingPoint, ProductsAreRoundedBeforeTheSum) {
    volatile double a = 1.0 + 0x1p-30;
    volatile double c = -(1.0 + 0x1p-29);
    const double separate = a * a + c;
    EXPECT_EQ(separate, 0.0) << "the product was fused into the sum";
    EXPECT_EQ(std::fma(a, a, c), 0x1p-60) << "std::fma stays a fused multiply-add";
    volatile float b = 1.0f + 0x1p-12f;
    volatile float d = -(1.0f + 0x1p-11f);
    const float separateFloat = b * b + d;
    EXPECT_EQ(separateFloat, 0.0f) << "the float product was fused into the sum";
}

}  // namespace
