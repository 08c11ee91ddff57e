// Handheld streams' returned records, bit for bit, against digests recorded on x86-64: the
// library gives the same warps on every architecture it is built for (64-bit Arm included). A
// failure prints the digest found; a change of the table is a change of the results (the streams
// use the sample tuning, so a new sample tuning changes it too). Kind 3 fed no feature points
// gives kind 1's warps.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/SyntheticStream.h"

namespace {

constexpr int kFrames = 120;
const HandMotion kHandheld;
// Three times the tremor and a pan six times as fast.
const HandMotion kShakyFastPan{0.012, 0.009, 0.003, 0.3, {}};

struct DigestCase {
    const char* name;
    int32_t algoType;
    HandMotion motion;
    const char* digestOnX86_64;
};

// Every result record of a stream of kFrames frames, all bytes of each.
std::string StreamDigest(const DigestCase& c) {
    StreamSetup setup;
    setup.algoType = c.algoType;
    setup.motion = c.motion;
    SyntheticStream stream(setup);
    return DigestOfStream(stream, kFrames);
}

TEST(StreamResultDigest, EveryKindReturnsBitForBitWhatItReturnedOnX86_64) {
    const DigestCase cases[] = {
        {"kind 1", 1, kHandheld, "31121a7fa965430f"},
        {"kind 2", 2, kHandheld, "6f1cb716b07f5745"},
        {"kind 3", 3, kHandheld, "31121a7fa965430f"},
        {"kind 1, shaky fast pan", 1, kShakyFastPan, "2b18d734e95bd1d5"},
        {"kind 2, shaky fast pan", 2, kShakyFastPan, "39e5e6af6e211b07"},
    };
    for (const DigestCase& c : cases) {
        EXPECT_EQ(StreamDigest(c), c.digestOnX86_64) << c.name;
    }
}

}  // namespace
