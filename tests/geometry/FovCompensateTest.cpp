/*
 * Checks how a focus position shrinks the crop window and how the focus record gets to that
 * calculation. FovCompensate holds the record: FetchFovcInfo renews it through DataFlow, and
 * calculateCropResolution derives the factor from it and scales the window, which is then handed
 * to calculatePixelFactor. The first test writes the record directly, the second fetches it from a
 * fake processor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dataflow/DataFlow.h"
#include "geometry/FovCompensate.h"
#include "tests/geometry/FakeProcessor.h"

namespace {

FovcInfo Focus(float minCode, float maxCode, double endCode, float maxFactor) {
    FovcInfo info;
    info.minCode = minCode;
    info.maxCode = maxCode;
    info.endCode = endCode;
    info.maxFactor = maxFactor;
    return info;
}

TEST(FovCompensateTest, FactorShrinksTheWindowDuringAFocusMove) {
    struct Case {
        FovcInfo info;
        float factor;
    };
    // The expected factor is 1 / g with g = 1 + maxFactor * (maxCode - endCode) / (maxCode -
    // minCode); equal codes would divide by zero and give factor 1 instead.
    const Case cases[] = {
        {Focus(0, 100, 50, 0.1f), 1.0f / 1.05f},  // half way: g = 1.05
        {Focus(0, 100, 0, 0.1f), 1.0f / 1.1f},    // at the start code
        {Focus(0, 100, 100, 0.1f), 1.0f},         // at the target code
        {Focus(40, 40, 10, 0.1f), 1.0f},          // no move
    };
    for (const Case& c : cases) {
        FovCompensate fovc;
        fovc.fovcInfo = c.info;
        CropStruct window{};
        window.dstW = window.dstWOri = 3600.0f;
        window.dstH = window.dstHOri = 2000.0f;
        fovc.calculateCropResolution(window);
        EXPECT_NEAR(fovc.m_fovcFactor, c.factor, 1e-6f) << c.info.endCode;
        EXPECT_NEAR(window.dstW, 3600.0f * c.factor, 1e-3f);
        EXPECT_NEAR(window.dstH, 2000.0f * c.factor, 1e-3f);
        float px = 1.0f;
        float py = 1.0f;
        fovc.calculatePixelFactor(window, px, py);
        EXPECT_NEAR(px, c.factor, 1e-6f);
        EXPECT_NEAR(py, c.factor, 1e-6f);
    }
    EXPECT_NEAR(1.0f / 1.05f, 0.952f, 1e-3f);
}

TEST(FovCompensateTest, FocusRecordIsReplacedOnlyWhenTheFrameHasOne) {
    bool haveRecord = true;
    // The flag is captured by reference, so the test can make later lookups fail.
    auto processor = std::make_shared<FakeProcessor<FovcInfo>>([&haveRecord](FovcInfo& query) {
        if (!haveRecord) {
            return false;
        }
        query.maxCode = 300.0f;
        return true;
    });
    DataFlow dataFlow;
    dataFlow.RegisterProcessor(processor, kDataKeyFovc);

    FovCompensate fovc;
    EXPECT_FLOAT_EQ(fovc.fovcInfo.maxFactor, 1.0f);
    fovc.FetchFovcInfo(dataFlow, 1000);
    EXPECT_TRUE(processor->queries.empty()) << "switched off: no lookup";

    fovc.flagFovc = 1;
    fovc.FetchFovcInfo(dataFlow, 2000);
    ASSERT_EQ(processor->queries.size(), 1u);
    EXPECT_EQ(processor->queries[0].timeStamp, 2000);
    EXPECT_EQ(processor->keys[0], 0u);
    EXPECT_FLOAT_EQ(fovc.fovcInfo.maxCode, 300.0f);

    haveRecord = false;
    // A value other than the fake's 300 shows whether the failed lookup replaced the record. Its
    // time stamp still moves on to the frame asked for.
    fovc.fovcInfo.maxCode = 120.0f;
    fovc.FetchFovcInfo(dataFlow, 3000);
    EXPECT_FLOAT_EQ(fovc.fovcInfo.maxCode, 120.0f);
    EXPECT_EQ(fovc.fovcInfo.timeStamp, 3000);
}

}  // namespace
