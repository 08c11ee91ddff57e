#include "data/SquaredDeviationSum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The plain loop the block-wise sums (the AVX one where the processor has it, and the portable
// one) must match bit for bit.
float SerialSum(const std::vector<float>& values, int32_t count, float mean) {
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float d = values[i] - mean;
        sum += d * d;
    }
    return sum;
}

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Windows whose sums round differently in any other order: gyro magnitudes, magnitudes spread
// over thirty decades (a large term swallows the small ones after it), subnormal spreads and a
// constant window.
std::vector<std::vector<float>> Windows(size_t length) {
    std::mt19937 rng(20270105u);
    std::uniform_real_distribution<float> gyro(0.0f, 0.3f);
    std::uniform_real_distribution<float> decade(-15.0f, 15.0f);
    std::uniform_real_distribution<float> tiny(-1e-39f, 1e-39f);
    std::vector<std::vector<float>> windows(4, std::vector<float>(length));
    for (size_t i = 0; i < length; ++i) {
        windows[0][i] = gyro(rng);
        windows[1][i] = std::pow(10.0f, decade(rng)) * (i % 3 == 0 ? -1.0f : 1.0f);
        windows[2][i] = tiny(rng);
        windows[3][i] = 0.125f;
    }
    return windows;
}

TEST(SquaredDeviationSum, BitsOfTheSerialLoop) {
    // Lengths around both block sizes, the panning and magnitude windows and a long window.
    const int32_t lengths[] = {0, 1, 7, 8, 9, 31, 32, 33, 40, 63, 64, 65, 90, 239, 240, 241, 1001};
    const float means[] = {0.0f, 0.125f, 0.0731f, -3.5e7f, 1e-39f};
    for (const int32_t length : lengths) {
        const std::vector<std::vector<float>> windows = Windows(static_cast<size_t>(length));
        for (size_t w = 0; w < windows.size(); ++w) {
            for (const float mean : means) {
                SCOPED_TRACE(testing::Message()
                             << "length " << length << ", window " << w << ", mean " << mean);
                const uint32_t expected = Bits(SerialSum(windows[w], length, mean));
                const float* values = windows[w].data();
                EXPECT_EQ(expected, Bits(SumSquaredDeviations(values, length, mean)));
                EXPECT_EQ(expected, Bits(SumSquaredDeviationsPortable(values, length, mean)));
            }
        }
    }
}

}  // namespace
