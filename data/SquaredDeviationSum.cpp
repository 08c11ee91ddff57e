#include "data/SquaredDeviationSum.h"

namespace {

// Block lengths: a block's squares are formed side by side (element-wise, so rounded exactly as
// one at a time), then added one after the other. Long blocks first, short ones for the rest.
constexpr int32_t kLongBlock = 32;
constexpr int32_t kShortBlock = 8;

template <int32_t kBlock>
float AddBlock(const float* values, float mean, float sum) {
    float squares[kBlock];
    for (int32_t i = 0; i < kBlock; ++i) {
        const float d = values[i] - mean;
        squares[i] = d * d;
    }
    // Makes the squares go through memory: otherwise the compiler keeps them in vector
    // registers and pulls every lane out with a shuffle before its add, which costs more than
    // adding straight from memory. It changes no value.
    asm("" : : "r"(squares) : "memory");
#pragma GCC unroll 32
    for (int32_t i = 0; i < kBlock; ++i) {
        sum += squares[i];
    }
    return sum;
}

}  // namespace

float SumSquaredDeviations(const float* values, int32_t count, float mean) {
    float sum = 0.0f;
    int32_t i = 0;
    for (; i + kLongBlock <= count; i += kLongBlock) {
        sum = AddBlock<kLongBlock>(values + i, mean, sum);
    }
    for (; i + kShortBlock <= count; i += kShortBlock) {
        sum = AddBlock<kShortBlock>(values + i, mean, sum);
    }
    for (; i < count; ++i) {
        const float d = values[i] - mean;
        sum += d * d;
    }
    return sum;
}
