// Feature-point processor: samples stored by frame time in microseconds, found by exact match.
#include <gtest/gtest.h>

#include <memory>

#include "data/FeatureDataProcess.h"
#include "dataflow/DataFlow.h"

namespace {

// A sample of one pair whose previous x is `tag`, so answers can be told apart.
std::shared_ptr<FeatureDataInfo> Feature(int64_t time, int32_t timeLevel, double tag) {
    auto sample = std::make_shared<FeatureDataInfo>();
    sample->reserved = 77;
    sample->timeStamp = time;
    sample->timeLevel = timeLevel;
    FeaturePointRecord pair;
    pair.preX = tag;
    pair.curX = tag + 0.5;
    sample->featurePoints.push_back(pair);
    return sample;
}

// The query as FetchFeatureData makes it: no points, the frame time in microseconds.
FeatureDataInfo Query(int64_t timeUs) {
    FeatureDataInfo query;
    query.timeStamp = timeUs;
    return query;
}

TEST(FeatureProcess, StoresTheFrameTimeInMicroseconds) {
    struct Case {
        const char* name;
        int64_t delivered;
        int32_t timeLevel;
        int64_t storedUs;
    } const cases[] = {
        {"nanoseconds, truncated", 2'000'033'999, 3, 2'000'033},
        {"microseconds unchanged", 2'000'033, 2, 2'000'033},
        {"milliseconds", 2'000, 1, 2'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFlow dataFlow;
        dataFlow.RegisterProcessor(std::make_shared<FeatureDataProcess>(), kDataKeyFeature);
        dataFlow.StageSamples(
            std::vector<std::shared_ptr<FeatureDataInfo>>{Feature(c.delivered, c.timeLevel, 3.0)});
        dataFlow.DispatchSamples();

        FeatureDataInfo answer = Query(c.storedUs);
        EXPECT_EQ(0, dataFlow.FetchData(0, answer));
        ASSERT_EQ(answer.featurePoints.size(), 1u);
        EXPECT_EQ(answer.featurePoints[0].preX, 3.0);
        EXPECT_EQ(answer.featurePoints[0].curX, 3.5);
        EXPECT_EQ(answer.timeStamp, c.storedUs);
        EXPECT_EQ(answer.timeLevel, 2);
        EXPECT_EQ(answer.reserved, 77);

        FeatureDataInfo late = Query(c.storedUs + 1);
        EXPECT_EQ(0, dataFlow.FetchData(0, late)) << "no match still answers 0";
        EXPECT_TRUE(late.featurePoints.empty());
        EXPECT_EQ(late.timeLevel, 0) << "the query stays as it was";
    }
}

// Slot 0 is overwritten by the 301st sample; slot 5 holds an older sample of the same time and,
// being the higher slot, answers.
TEST(FeatureProcess, EqualTimesAnswerFromTheHighestSlotNotTheNewest) {
    FeatureDataProcess feature;
    for (int64_t i = 0; i < 300; ++i) {
        const int64_t time = i == 5 ? 9'000 : 1'000 + i;
        ASSERT_EQ(0, feature.PushData(Feature(time, 2, static_cast<double>(i))));
    }
    ASSERT_EQ(0, feature.PushData(Feature(9'000, 2, 300.0)));  // into slot 0

    FeatureDataInfo answer = Query(9'000);
    ASSERT_EQ(0, FetchRecord(feature, 0, answer));
    ASSERT_EQ(answer.featurePoints.size(), 1u);
    EXPECT_EQ(answer.featurePoints[0].preX, 5.0);

    FeatureDataInfo overwritten = Query(1'000);
    FetchRecord(feature, 0, overwritten);
    EXPECT_TRUE(overwritten.featurePoints.empty()) << "the oldest sample is gone";
    EXPECT_EQ(feature.DataCount(), 301);
}

TEST(FeatureProcess, OnlyKeyZeroIsAnswered) {
    FeatureDataProcess feature;
    ASSERT_EQ(0, feature.PushData(Feature(4'000, 2, 1.0)));
    FeatureDataInfo query = Query(4'000);
    EXPECT_EQ(1, FetchRecord(feature, 1, query));
    EXPECT_TRUE(query.featurePoints.empty());
    EXPECT_EQ(0, FetchRecord(feature, 0, query));
    EXPECT_EQ(query.featurePoints.size(), 1u);
}

TEST(FeatureProcess, EmptySamplePointerIsRefused) {
    FeatureDataProcess feature;
    EXPECT_EQ(1, feature.PushData(nullptr));
    EXPECT_EQ(feature.DataCount(), 0);
}

}  // namespace
