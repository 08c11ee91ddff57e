/*
 * Warps one frame four times for each of two oisFlag values and requires rounds two to four to
 * allocate nothing.
 */
#include <gtest/gtest.h>

#include "tests/geometry/WarpScene.h"
#include "tests/support/CountingAllocator.h"

namespace {

TEST(WarpAllocationTest, RepeatedWarpOfARingRecordAllocatesNothing) {
    for (int oisFlag : {1, 2}) {
        frameInfo frame = MakeShakingFrame(oisFlag);
        size_t before = 0;
        for (int k = 0; k < 4; ++k) {
            if (k == 1) {  // the first round grows the lists
                before = AllocationCount();
            }
            // The centre shifts a little each round, so the warp is repeated with changed input,
            // not identical values.
            frame.m_smoothedCenter.x += 1e-4;
            ASSERT_EQ(frame.CalculateFrameWarp(), 0);
            frame.CalCenterStabMatrix(frame.m_gyroGrid);
            frame.OutputWarpCorners();
        }
        EXPECT_EQ(AllocationCount() - before, 0u) << "oisFlag " << oisFlag;
        EXPECT_EQ(frame.m_warpResult.diffX.size(), 27u * 35u);
        EXPECT_EQ(frame.m_warpResultNoErs.diffX.size(), 27u * 35u);
    }
}

}  // namespace
