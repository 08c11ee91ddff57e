// The frame ring reaches a record only by the number of the frame it holds, and waits for the
// worker's run before the caller's thread reads a frame that run may write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/frame/FrameRing.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

TEST(FrameRing, FramesLiveInTheirSlotAndBackClampsAtFrameZero) {
    FrameRing ring;
    for (int64_t k = 0; k <= 304; ++k) {
        ring.Claim(k).m_frameStruct.frameId = static_cast<int32_t>(1000 + k);
    }
    EXPECT_EQ(ring.At(304).m_frameStruct.frameId, 1304);
    EXPECT_EQ(ring.Back(304, 10).m_frameStruct.frameId, 1294);
    EXPECT_TRUE(ring.Holds(5));
    EXPECT_EQ(FrameBack(3, 10), 0);
}

#ifndef NDEBUG
// A debug build stops at the first stale read.
TEST(FrameRingDeathTest, AStaleSlotReadAssertsInADebugBuild) {
    FrameRing ring;
    ring.Claim(305);
    EXPECT_DEATH(ring.At(5), "does not hold");
}
#else
// A slot that holds another frame (a later lap, or none yet) is never read as this frame: one
// error line and a blank record, the identity, instead of the other frame's values.
TEST(FrameRing, AStaleSlotReadIsCaughtAndGivesTheIdentity) {
    FrameRing ring;
    ring.Claim(5).m_smoothedCenter.x = 0.25;
    ring.Claim(305).m_smoothedCenter.x = 0.5;
    struct Case {
        int64_t frame;
        const char* holds;
    };
    for (const Case& c : {Case{5, "305"}, Case{7, "-1"}}) {
        SCOPED_TRACE(c.frame);
        LogCapture log;
        EXPECT_FALSE(ring.Holds(c.frame));
        const frameInfo& read = static_cast<const FrameRing&>(ring).At(c.frame);
        EXPECT_EQ(read.m_smoothedCenter.x, 0.0);
        EXPECT_EQ(read.m_warpResult.valid, 0);
        EXPECT_TRUE(read.m_warpResult.warpX.empty());
        const std::string frame = std::to_string(c.frame);
        EXPECT_EQ(
            log.Texts(kLogError),
            std::vector<std::string>{"frame ring slot of frame " + frame + " holds frame " +
                                     c.holds + ": frame " + frame + " goes out as the identity"});
    }
    // A write through a stale read lands on the stand-in, not on the frame the slot holds.
    LogCapture log;
    ring.At(5).m_smoothedCenter.x = 9.0;
    EXPECT_EQ(ring.At(305).m_smoothedCenter.x, 0.5);
    EXPECT_EQ(log.Texts(kLogError).size(), 1u);
    // After a restart every stamp is gone: frame 305's record is no frame 5 either.
    ring.Forget();
    EXPECT_FALSE(ring.Holds(305));
}

#endif

TEST(FrameRing, AShortRingHoldsOnlyTheFramesItHasSlotsFor) {
    FrameRing ring(10);
    ring.Claim(3);
    EXPECT_TRUE(ring.Holds(3));
    EXPECT_FALSE(ring.Holds(20));
}

// Settled waits exactly when the run in flight may write the frame read; SettleRun whenever a run
// is in flight.
TEST(FrameRing, ReadsWaitForTheRunThatMayWriteTheirFrame) {
    FrameRing ring;
    int waits = 0;
    const auto wait = [&] { ++waits; };
    for (int64_t k = 0; k <= 40; ++k) {
        ring.Claim(k);
    }
    ring.Settled(30);
    EXPECT_EQ(waits, 0) << "no run in flight";
    ring.BeginRun(/*lowestWritten=*/33, wait);
    ring.Settled(32);
    EXPECT_EQ(waits, 0) << "older than every frame the run writes";
    ring.Settled(33);
    EXPECT_EQ(waits, 1);
    ring.Settled(35);
    EXPECT_EQ(waits, 1) << "the run is done";
    ring.BeginRun(-4, wait);  // a run of the first frames writes back into frame 0
    ring.Settled(0);
    EXPECT_EQ(waits, 2);
    ring.SettleRun();
    EXPECT_EQ(waits, 2) << "nothing in flight";
    ring.BeginRun(50, wait);
    ring.SettleRun();
    EXPECT_EQ(waits, 3);
    ring.BeginRun(50, wait);
    ring.Forget();  // a restart, after its wait
    ring.Claim(60);
    ring.Settled(60);
    EXPECT_EQ(waits, 3);
}

}  // namespace
