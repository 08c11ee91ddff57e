/*
 * Checks that sprintf_s either delivers a complete line and its length or returns -1, with an
 * emptied buffer instead of a cut-off text wherever it has room to write.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/bounded/BoundedFormat.h"

namespace {

TEST(SprintfS, DeliversWholeLinesOnly) {
    char buffer[400];
    // 399 characters plus the terminating zero fill the 400 bytes exactly.
    std::string fits(399, 'a');
    EXPECT_EQ(sprintf_s(buffer, sizeof(buffer), "%s", fits.c_str()), 399);
    EXPECT_EQ(std::string(buffer), fits);

    std::string tooLong(450, 'b');
    EXPECT_EQ(sprintf_s(buffer, sizeof(buffer), "%s", tooLong.c_str()), -1);
    EXPECT_STREQ(buffer, "");

    // One character more than fits with its terminating zero.
    std::string justTooLong(400, 'c');
    EXPECT_EQ(sprintf_s(buffer, sizeof(buffer), "%s", justTooLong.c_str()), -1);
    EXPECT_STREQ(buffer, "");
}

TEST(SprintfS, FormatsTheLibrarysConversions) {
    char buffer[128];
    // 1.005 has no exact double and is stored slightly below, so two decimals give 1.00 and not
    // 1.01.
    int written = sprintf_s(buffer, sizeof(buffer), "[%s.%-4d] %u %lld %llu %.2f %.5f %lf", "Fn", 7,
                            3u, -5LL, 6ULL, 1.005, 2.5, 0.25);
    EXPECT_STREQ(buffer, "[Fn.7   ] 3 -5 6 1.00 2.50000 0.250000");
    EXPECT_EQ(written, static_cast<int>(std::string(buffer).size()));
}

TEST(SprintfS, RefusesBadArguments) {
    char buffer[8] = "keep";
    EXPECT_EQ(sprintf_s(buffer, 0, "%d", 1), -1);
    EXPECT_STREQ(buffer, "keep");  // capacity 0: nothing written
    EXPECT_EQ(sprintf_s(nullptr, 8, "%d", 1), -1);
    // Unlike a zero capacity, a null format leaves a usable buffer, which is emptied.
    EXPECT_EQ(sprintf_s(buffer, sizeof(buffer), nullptr), -1);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
