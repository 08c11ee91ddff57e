#include "data/SquaredDeviationSum.h"

namespace {

// Block lengths: a block's squares are formed side by side (element-wise, so rounded exactly as
// one at a time), then added one after the other. Long blocks first, short ones for the rest.
constexpr int32_t kLongBlock = 32;
constexpr int32_t kShortBlock = 8;

template <int32_t kBlock>
inline float AddBlock(const float* values, float mean, float sum) {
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

inline float SumByBlocks(const float* values, int32_t count, float mean) {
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

#if defined(__x86_64__)
// The same code with eight squares per vector instruction instead of four: AVX rounds every
// element exactly as SSE does, under the same control word.
__attribute__((target("avx"))) float SumByBlocksAvx(const float* values, int32_t count,
                                                    float mean) {
    return SumByBlocks(values, count, mean);
}

bool HasAvx() {
    __builtin_cpu_init();  // may run before the runtime's own initialisation
    return __builtin_cpu_supports("avx");
}
#endif

}  // namespace

float SumSquaredDeviations(const float* values, int32_t count, float mean) {
#if defined(__x86_64__)
    static const bool hasAvx = HasAvx();
    if (hasAvx) {
        return SumByBlocksAvx(values, count, mean);
    }
#endif
    return SumByBlocks(values, count, mean);
}

float SumSquaredDeviationsPortable(const float* values, int32_t count, float mean) {
    return SumByBlocks(values, count, mean);
}
