/*
 * Checks the return codes of memcpy_s and memset_s and, byte by byte, what they leave in the
 * destination. Buffers start out filled with a marker, so a byte that was copied, cleared or left
 * alone can be told apart. The copy cases run from a table through one parameterized test, while
 * the memset cases are written out.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "common/bounded/BoundedMemory.h"

namespace {

constexpr uint8_t kUntouched = 0xAB;

// `effect` describes the destination up to `destMax`, not just the first `count` bytes.
struct CopyCase {
    const char* name;
    size_t destMax;
    bool nullDest;
    enum Source { kOther, kNull, kSelfShifted, kSelf } source;
    size_t count;
    int expected;
    enum Effect { kCopied, kCleared, kUnchanged } effect;
};

class MemcpyCase : public ::testing::TestWithParam<CopyCase> {};

TEST_P(MemcpyCase, ReturnsCodeAndResetsAsDocumented) {
    const CopyCase& c = GetParam();
    std::array<uint8_t, 16> buffer;
    buffer.fill(kUntouched);
    std::array<uint8_t, 16> source;
    // The source holds 1 to 16, so no source byte equals the cleared value 0 or the marker.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i + 1);

    uint8_t* dest = c.nullDest ? nullptr : buffer.data();
    const void* src = source.data();
    if (c.source == CopyCase::kNull)
        src = nullptr;
    if (c.source == CopyCase::kSelfShifted)
        src = buffer.data() + 1;
    if (c.source == CopyCase::kSelf)
        src = buffer.data();

    EXPECT_EQ(memcpy_s(dest, c.destMax, src, c.count), c.expected);
    // Limited to the real array, since one case claims a capacity of 2147483648 bytes and the loop
    // would otherwise read far past the end.
    size_t shown = std::min<size_t>(c.destMax, buffer.size());
    for (size_t i = 0; i < shown; ++i) {
        uint8_t want = kUntouched;
        if (c.effect == CopyCase::kCopied && i < c.count)
            want = source[i];
        if (c.effect == CopyCase::kCleared)
            want = 0;
        EXPECT_EQ(buffer[i], want) << "byte " << i;
    }
    // Bytes beyond the capacity are never written.
    for (size_t i = shown; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], kUntouched);
}

// A refused copy with a usable destination clears its whole capacity: the overlap case asks for 4
// bytes but all 8 become zero. With a null destination or a bad capacity nothing is touched.
INSTANTIATE_TEST_SUITE_P(
    Table, MemcpyCase,
    ::testing::Values(
        CopyCase{"fits", 8, false, CopyCase::kOther, 8, EOK, CopyCase::kCopied},
        CopyCase{"tooSmall", 4, false, CopyCase::kOther, 8, 162, CopyCase::kCleared},
        CopyCase{"nullSource", 4, false, CopyCase::kNull, 4, 150, CopyCase::kCleared},
        CopyCase{"nullDest", 4, true, CopyCase::kOther, 4, 22, CopyCase::kUnchanged},
        CopyCase{"overlapShiftedByOne", 8, false, CopyCase::kSelfShifted, 4, 182,
                 CopyCase::kCleared},
        CopyCase{"sameBytes", 8, false, CopyCase::kSelf, 4, EOK, CopyCase::kUnchanged},
        CopyCase{"zeroCount", 8, false, CopyCase::kOther, 0, EOK, CopyCase::kUnchanged},
        CopyCase{"zeroCapacity", 0, false, CopyCase::kOther, 0, 34, CopyCase::kUnchanged},
        CopyCase{"capacityTooLarge", size_t{1} << 31, false, CopyCase::kOther, 4, 34,
                 CopyCase::kUnchanged}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Memset, FillsWithinCapacityOrUpToIt) {
    std::array<uint8_t, 8> buffer;
    buffer.fill(kUntouched);
    EXPECT_EQ(memset_s(buffer.data(), 4, 0x11, 3), EOK);
    EXPECT_EQ(buffer[2], 0x11);
    EXPECT_EQ(buffer[3], kUntouched);

    buffer.fill(kUntouched);
    // Too large a count still fills the 4 bytes of capacity and reports 162, whereas memcpy_s
    // clears the destination under the same code.
    EXPECT_EQ(memset_s(buffer.data(), 4, 0x22, 10), 162);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buffer[i], 0x22);
    EXPECT_EQ(buffer[4], kUntouched);
}

TEST(Memset, RefusesBadCapacityAndNullDestinationWithoutWriting) {
    std::array<uint8_t, 4> buffer;
    buffer.fill(kUntouched);
    // The capacity is refused even though the count is 0, so an empty request does not excuse it.
    EXPECT_EQ(memset_s(buffer.data(), 0, 0, 0), 34);
    EXPECT_EQ(memset_s(buffer.data(), size_t{1} << 31, 0, 1), 34);
    EXPECT_EQ(memset_s(nullptr, 4, 0, 4), 22);
    for (uint8_t b : buffer)
        EXPECT_EQ(b, kUntouched);
}

}  // namespace
