// The feature object of a frame: fetching pairs, the three filter stages, the feature path and
// the digital path's margins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/base/Switches.h"
#include "data/FeatureDataProcess.h"
#include "dataflow/DataFlow.h"
#include "geometry/FeatureInfo.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using eis::platform::testing::LogCapture;

// A feature object whose warped lists give exactly the displacements `diffs`.
FeatureInfo WithDisplacements(const std::vector<Point2f>& diffs) {
    FeatureInfo feature;
    // Only the limits of the first two stages are set here. A test of the count stage sets
    // posNumClearThresh itself.
    feature.disFlag = 1;
    feature.posDiffAbsThresh = 12.0f;
    feature.posDiffStdFactorThresh = 1.5f;
    feature.posDiffStdThresh = 5.0f;
    for (size_t k = 0; k < diffs.size(); ++k) {
        // Positions are double, so adding a float displacement to 100, 110, 120 and so on loses no
        // bits. The filter can therefore get diffs[k] back exactly, and a value meant to lie on a
        // limit, such as 12.0, does lie on it.
        const double x = 100.0 + 10.0 * static_cast<double>(k);
        feature.m_preWarped.push_back({x, 50.0, 0.0});
        feature.m_curWarped.push_back({x + diffs[k].x, 50.0 + diffs[k].y, 0.0});
    }
    return feature;
}

std::vector<float> Xs(const std::vector<Point2f>& list) {
    std::vector<float> xs;
    for (const Point2f& d : list) {
        xs.push_back(d.x);
    }
    return xs;
}

// Debug lines of the filter with the frameInfo switch on.
std::vector<std::string> FilterLines(FeatureInfo& feature) {
    // The capture has to exist before the filter runs, since the lines are read back from it. The
    // switch is global, so it is set back before returning; left on, it would add frame lines to
    // the captures of later tests.
    LogCapture capture;
    g_switch.log.frameInfo.store(true);
    feature.featureDataFilter();
    g_switch.log.frameInfo.store(false);
    return capture.Texts(eis::platform::kLogDebug);
}

TEST(FeatureInfoTest, FetchTakesThePairsOfTheFrameTimeAndTheCropThresholds) {
    auto processor = std::make_shared<FeatureDataProcess>();
    auto sample = std::make_shared<FeatureDataInfo>();
    // The sample is stored in nanoseconds with time level 3, while the lookups below ask in
    // microseconds: 5'000'033'000 ns answers a query for 5'000'033.
    sample->timeStamp = 5'000'033'000;  // nanoseconds
    sample->timeLevel = 3;
    // The first two values of a pair come out as the previous point's x and y, the fourth and
    // fifth as the current point's.
    sample->featurePoints.push_back({1.0, 2.0, 0.0, 3.0, 4.0, 0.0, 9.0});
    sample->featurePoints.push_back({5.0, 6.0, 0.0, 7.0, 8.0, 0.0, 9.0});
    processor->PushData(sample);
    DataFlow dataFlow;
    dataFlow.RegisterProcessor(processor, kDataKeyFeature);

    CropStruct crop{};
    crop.Weight5DPadFreeX = 0.25f;
    crop.Weight5DPadFreeY = 0.5f;
    crop.posDiffAbsThresh = 0.005f;
    crop.posDiffStdFactorThresh = 1.5f;
    crop.posDiffStdThresh = 5.0f;
    crop.posNumClearThresh = 3;
    crop.expoThreshDisReduce = 80000;

    FeatureInfo off;
    // A leftover point shows that a switched-off fetch neither clears the lists nor fills them,
    // although the processor does hold pairs for this time.
    off.m_curPoints.push_back({1.0, 1.0, 0.0});
    off.FetchFeatureData(dataFlow, 5'000'033, crop);
    EXPECT_EQ(off.m_curPoints.size(), 1u) << "switched off, nothing changes";
    EXPECT_EQ(off.posNumClearThresh, 0);

    FeatureInfo on;
    on.disFlag = 2;
    on.FetchFeatureData(dataFlow, 5'000'033, crop);
    ASSERT_EQ(on.m_curPoints.size(), 2u);
    ASSERT_EQ(on.m_prePoints.size(), 2u);
    EXPECT_EQ(on.m_prePoints[1].x, 5.0);
    EXPECT_EQ(on.m_prePoints[1].y, 6.0);
    EXPECT_EQ(on.m_curPoints[1].x, 7.0);
    EXPECT_EQ(on.m_curPoints[1].y, 8.0);
    EXPECT_EQ(on.featureMarginX, 0.25f);
    EXPECT_EQ(on.featureMarginY, 0.5f);
    EXPECT_EQ(on.posDiffAbsThresh, 0.005f);
    EXPECT_EQ(on.posDiffStdFactorThresh, 1.5f);
    EXPECT_EQ(on.posDiffStdThresh, 5.0f);
    EXPECT_EQ(on.posNumClearThresh, 3);
    EXPECT_EQ(on.expoThreshDisReduce, 80000);

    // A frame without pairs of its own time starts from empty lists.
    on.FetchFeatureData(dataFlow, 5'000'034, crop);
    // One microsecond beside the stored sample is already a miss, and the two pairs of the call
    // before must not be taken for this frame's.
    EXPECT_TRUE(on.m_curPoints.empty());
    EXPECT_TRUE(on.m_prePoints.empty());
}

TEST(FeatureInfoTest, AbsoluteStageKeepsADisplacementAtTheLimit) {
    FeatureInfo feature = WithDisplacements(
        {{12.0f, 0.0f}, {0.0f, -12.0f}, {12.001f, 0.0f}, {0.0f, -12.001f}, {1.0f, 1.0f}});
    // The three survivors of the absolute stage have x values 12, 0 and 1, whose deviation is
    // about 5.44. The helper's limit of 5 would empty the list in the second stage, so both of its
    // limits are raised out of the way.
    feature.posDiffStdThresh = 100.0f;
    feature.posDiffStdFactorThresh = 100.0f;
    feature.featureDataFilter();
    ASSERT_EQ(feature.m_featureDiff.size(), 3u);
    EXPECT_EQ(Xs(feature.m_featureDiff), (std::vector<float>{12.0f, 0.0f, 1.0f}));
    EXPECT_EQ(feature.m_featureDiff[1].y, -12.0f);
}

TEST(FeatureInfoTest, CountStageEmptiesTooFewSurvivorsAndLogsEachStage) {
    // Six pairs: one beyond the absolute limit, one beyond 1.5 deviations of the rest, four left.
    const std::vector<Point2f> diffs = {{1.0f, 0.0f}, {1.2f, 0.0f}, {0.8f, 0.0f},
                                        {1.0f, 0.0f}, {4.0f, 0.0f}, {30.0f, 0.0f}};
    // The absolute stage drops 30 and leaves five. Their mean is 1.6 and their deviation about
    // 1.21, so 4.0, which is 2.4 away, exceeds 1.5 * 1.21 = 1.81 and goes. Four survivors are
    // fewer than 5, so the last stage clears them all, which gives the counts 6/5/4/0.
    FeatureInfo cleared = WithDisplacements(diffs);
    cleared.posNumClearThresh = 5;
    const std::vector<std::string> lines = FilterLines(cleared);
    EXPECT_TRUE(cleared.m_featureDiff.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Keep 6/5/4/0 matches org/1st/2nd/last filtering, Thresh "
              "abs/std/stdFactor/clearNum 12.0/5.00/1.50/5\n");

    FeatureInfo kept = WithDisplacements(diffs);
    // The same four survivors stay when the threshold equals their number: only a smaller count is
    // cleared.
    kept.posNumClearThresh = 4;
    kept.featureDataFilter();
    EXPECT_EQ(Xs(kept.m_featureDiff), (std::vector<float>{1.0f, 1.2f, 0.8f, 1.0f}));

    // A single pair has deviation 0 and lies 0 from its mean, so the factor test has to accept
    // equality or a lone pair would be lost.
    FeatureInfo neverCleared = WithDisplacements({{1.0f, 0.0f}});
    neverCleared.posNumClearThresh = 0;
    neverCleared.featureDataFilter();
    EXPECT_EQ(neverCleared.m_featureDiff.size(), 1u);

    // Without input pairs the filter logs one short line of its own instead of the counts of each
    // stage.
    FeatureInfo none;
    EXPECT_EQ(FilterLines(none), std::vector<std::string>{"Keep 0 matches keyPairs"});
}

TEST(FeatureInfoTest, DeviationStageUsesThePopulationDeviation) {
    // An empty keptX means the whole list was given up. In the second case each pair is 2 from the
    // mean, within 1.5 * 2 = 3, so the factor alone would keep them all; it is the deviation of 2
    // against the limit 1.99 that empties the list.
    struct Case {
        const char* name;
        std::vector<Point2f> diffs;
        float stdThresh;
        std::vector<float> keptX;
    } const cases[] = {
        // Mean 0, population deviation exactly 2 (the sample form would give 2.31).
        {"deviation at the limit",
         {{-2.0f, 0.0f}, {2.0f, 0.0f}, {-2.0f, 0.0f}, {2.0f, 0.0f}},
         2.0f,
         {-2.0f, 2.0f, -2.0f, 2.0f}},
        {"deviation over the limit",
         {{-2.0f, 0.0f}, {2.0f, 0.0f}, {-2.0f, 0.0f}, {2.0f, 0.0f}},
         1.99f,
         {}},
        // y deviation alone empties the list.
        {"either axis", {{0.0f, -3.0f}, {0.0f, 3.0f}}, 2.0f, {}},
        // Mean 1, deviation 3.77: the two pairs 8 away lie beyond 1.5 deviations.
        {"factor of the deviation",
         {{1.0f, 0.0f},
          {1.0f, 0.0f},
          {1.0f, 0.0f},
          {1.0f, 0.0f},
          {1.0f, 0.0f},
          {1.0f, 0.0f},
          {1.0f, 0.0f},
          {-7.0f, 0.0f},
          {9.0f, 0.0f}},
         5.0f,
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureInfo feature;
        feature.posDiffStdThresh = c.stdThresh;
        feature.posDiffStdFactorThresh = 1.5f;
        // The filter edits its argument in place, so it works on a copy of the constant case.
        // Calling it directly keeps the absolute and count stages out of the result.
        std::vector<Point2f> list = c.diffs;
        feature.FilterByDiffStd(list);
        EXPECT_EQ(Xs(list), c.keptX);
    }
}

TEST(FeatureInfoTest, PathAddsTheMeanDisplacementToThePreviousPath) {
    FeatureInfo feature;
    // The means are 7.5 / 3 = 2.5 and -6 / 3 = -2, which move the previous path from (10, 20) to
    // (12.5, 18).
    feature.m_featureDiff = {{1.0f, -2.0f}, {2.0f, -4.0f}, {4.5f, 0.0f}};
    feature.AccumulateFeaturePath(10.0, 20.0);
    EXPECT_DOUBLE_EQ(feature.featPathX, 12.5);
    EXPECT_DOUBLE_EQ(feature.featPathY, 18.0);
    EXPECT_DOUBLE_EQ(feature.featDiffX, 2.5);
    EXPECT_DOUBLE_EQ(feature.featDiffY, -2.0);

    // With no displacements the previous path passes through unchanged, and the difference is set
    // to 0 instead of keeping the 2.5 and -2 from above.
    feature.m_featureDiff.clear();
    feature.AccumulateFeaturePath(-3.0, 7.0);
    EXPECT_EQ(feature.featPathX, -3.0);
    EXPECT_EQ(feature.featPathY, 7.0);
    EXPECT_EQ(feature.featDiffX, 0.0);
    EXPECT_EQ(feature.featDiffY, 0.0);
}

TEST(FeatureInfoTest, MarginsByDisFlag) {
    const std::vector<Point2f> still(4, Point2f{0.0f, 0.0f});
    // LT, RT, RB, LB: the corners moved right and down by different amounts.
    const std::vector<Point2f> moved = {{3.5f, 1.0f}, {-2.25f, 4.0f}, {6.0f, -1.5f}, {0.0f, 2.0f}};
    struct Case {
        const char* name;
        int32_t disFlag;
        const std::vector<Point2f>* corners;
        // Expected margins are listed with y before x.
        int32_t lowY, lowX, highY, highX;
    } const cases[] = {
        {"fixed", 1, &moved, 30, 40, 30, 40},
        {"corner-bound, still", 2, &still, 130, 240, 130, 240},
        // low: min(pad - d) + share; high: min(pad + d) + share, truncated.
        {"corner-bound, moved", 2, &moved, 126, 234, 128, 237},
        {"off", 0, &moved, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureInfo feature;
        feature.disFlag = c.disFlag;
        feature.featurePadH = 30;
        feature.featurePadW = 40;
        // The value -1 marks margins that were not written, which is what the switched-off case
        // expects to find afterwards.
        feature.lowMarginX = feature.lowMarginY = feature.highMarginX = feature.highMarginY = -1;
        // The pads are 200 across and 100 down, and the feature shares of 40 and 30 are added to
        // them. For the moved corners, low x is 200 - 6 + 40 = 234 and high x is 200 - 2.25 + 40 =
        // 237.75, cut to 237. With disFlag 1 the corners and pads play no part and the shares
        // alone are the margins.
        feature.UpdateFeatureMargin(*c.corners, 200, 100);
        EXPECT_EQ(feature.lowMarginY, c.lowY);
        EXPECT_EQ(feature.lowMarginX, c.lowX);
        EXPECT_EQ(feature.highMarginY, c.highY);
        EXPECT_EQ(feature.highMarginX, c.highX);
    }
}

}  // namespace
