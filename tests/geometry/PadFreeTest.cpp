/*
 * Checks how a frame's crop margins are derived and then changed by a chain of components.
 * InitPadFree sets the integer margins and the zoom factor from the crop; ApplyPadFree then lets
 * one component at a time adjust the margins in place. Because each step starts from the truncated
 * result of the one before, the order of calls affects the outcome.
 */
#include <gtest/gtest.h>

#include "geometry/FeatureInfo.h"
#include "geometry/LensDistortion.h"
#include "geometry/PadFree.h"

namespace {

// The two ipe widths are fixed at 4000 and 3000, so the zoom factor is 3000 / 4000 = 0.75 whatever
// source and destination sizes a test passes.
CropStruct MarginCrop(float srcW, float dstW, float srcH, float dstH, float decay) {
    CropStruct crop{};
    crop.ipefullWidth = 4000.0f;
    crop.ipeoutWidth = 3000.0f;
    crop.srcW = srcW;
    crop.dstW = dstW;
    crop.srcH = srcH;
    crop.dstH = dstH;
    crop.padFreeDecayFactor = decay;
    return crop;
}

// With source 4000, destination 3600 and decay 0.5 the margin is (4000 - 3600) / 2 * 0.5 = 100. A
// destination larger than the source gives a negative margin.
TEST(PadFreeTest, MarginIsTheTruncatedDecayedHalfDifference) {
    struct Case {
        float srcW, dstW, srcH, dstH, decay;
        int32_t padW, padH;
    };
    const Case cases[] = {
        {4000.0f, 3600.0f, 3000.0f, 2700.0f, 1.0f, 200, 150},
        {4000.0f, 3600.0f, 3000.0f, 2700.0f, 0.5f, 100, 75},
        {4000.0f, 3601.0f, 3000.0f, 2699.0f, 1.0f, 199, 150},  // 199.5 and 150.5 truncate
        {3600.0f, 4000.0f, 2700.0f, 3000.0f, 1.0f, -200, -150},
        {3600.0f, 3601.0f, 2700.0f, 2700.0f, 1.0f, 0, 0},  // -0.5 truncates toward zero
    };
    for (const Case& c : cases) {
        PadFree pad;
        EXPECT_EQ(pad.InitPadFree(MarginCrop(c.srcW, c.dstW, c.srcH, c.dstH, c.decay)), 0);
        EXPECT_EQ(pad.padW, c.padW) << c.srcW << " " << c.dstW << " " << c.decay;
        EXPECT_EQ(pad.padH, c.padH);
        EXPECT_FLOAT_EQ(pad.zoomFactor, 0.75f);
    }
}

TEST(PadFreeTest, ZeroFullWidthGivesAZeroZoomFactorInsteadOfInfinity) {
    CropStruct crop = MarginCrop(4000.0f, 3600.0f, 3000.0f, 2700.0f, 1.0f);
    crop.ipefullWidth = 0.0f;
    PadFree pad;
    pad.InitPadFree(crop);
    EXPECT_EQ(pad.zoomFactor, 0.0f);
}

TEST(PadFreeTest, ChainAppliesEnabledComponentsInTurn) {
    PadFree frame;
    frame.InitPadFree(MarginCrop(4000.0f, 3600.0f, 3000.0f, 2700.0f, 1.0f));
    // A PadFree without any setup acts as a component that adds nothing, so the margins stay at
    // 200 and 150 even though it is enabled.
    PadFree neutral;
    LensDistortion lens;
    lens.padFreeDiff = {-3.5f, -12.75f};

    frame.ApplyPadFree(&neutral, true);
    EXPECT_EQ(frame.padW, 200);
    EXPECT_EQ(frame.padH, 150);

    frame.ApplyPadFree(&lens, false);
    EXPECT_EQ(frame.padH, 150) << "a disabled component changes nothing";

    frame.ApplyPadFree(&lens, true);
    EXPECT_EQ(frame.padW, 196);  // 200 - 3.5 = 196.5 truncated
    EXPECT_EQ(frame.padH, 137);  // 150 - 12.75 = 137.25 truncated
    EXPECT_FLOAT_EQ(frame.zoomFactor, 0.75f);

    // A null component is accepted even when enabled: the call returns 0 and the margins stay as
    // they were.
    EXPECT_EQ(frame.ApplyPadFree(nullptr, true), 0);
    EXPECT_EQ(frame.padH, 137);
}

// The feature path keeps its share of each margin; the frame keeps the rest (both truncated from
// the old values). Switched off, it keeps nothing.
TEST(PadFreeTest, FeaturePathTakesItsShareOfTheMargin) {
    struct Case {
        int32_t disFlag;
        float shareX, shareY;
        int32_t featurePadW, featurePadH, padW, padH;
    } const cases[] = {
        {1, 0.25f, 0.0f, 50, 0, 150, 150},
        {2, 0.3f, 0.5f, 60, 75, 140, 75},
        {0, 0.25f, 0.5f, 0, 0, 200, 150},
    };
    // For disFlag 1 the width margin of 200 splits into 200 * 0.25 = 50 for the feature path and
    // 150 for the frame. The zero share in height leaves the whole 150 with the frame. With
    // disFlag 0 the shares are ignored and the stale -1 values must become 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disFlag);
        PadFree frame;
        frame.InitPadFree(MarginCrop(4000.0f, 3600.0f, 3000.0f, 2700.0f, 1.0f));
        FeatureInfo feature;
        feature.disFlag = c.disFlag;
        feature.featureMarginX = c.shareX;
        feature.featureMarginY = c.shareY;
        feature.featurePadW = feature.featurePadH = -1;  // stale values of an earlier frame
        frame.ApplyPadFree(&feature, true);
        EXPECT_EQ(feature.featurePadW, c.featurePadW);
        EXPECT_EQ(feature.featurePadH, c.featurePadH);
        EXPECT_EQ(frame.padW, c.padW);
        EXPECT_EQ(frame.padH, c.padH);
    }
}

}  // namespace
