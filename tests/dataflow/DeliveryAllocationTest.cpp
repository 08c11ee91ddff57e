#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "common/base/AllocationSeam.h"
#include "dataflow/SampleRecordPool.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GyroOisFlow.h"

namespace {

constexpr int kSamplesPerFrame = 16;
constexpr uint64_t kPeriodNs = 2083333;  // 480 Hz

// One frame of gyro and OIS samples, 16 each, built into lists that keep their capacity.
void BuildFrame(int frame, std::vector<GyroSample>& gyro, std::vector<OisInfo>& ois) {
    gyro.resize(kSamplesPerFrame);
    ois.resize(kSamplesPerFrame);
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        const uint64_t t = 1000000000ull + kPeriodNs * static_cast<uint64_t>(frame * 16 + i);
        gyro[i].timeStamp = t;
        gyro[i].timeLevel = 3;
        gyro[i].gyroX = 0.01 * (i - 8);
        ois[i].timeStamp = t;
        ois[i].timeLevel = 3;
        ois[i].data.assign({0.002 * i, -0.001 * i});
        ois[i].translationGainX = 1.0f;
        ois[i].translationGainY = 1.0f;
        ois[i].oisMode = kOisModeRotation;
    }
}

// Delivering a steady stream through the data manager, as the core does every frame, allocates
// nothing once the record pools, staged lists and processor rings have grown.
TEST(DeliveryAllocationTest, SteadySampleDeliveryAllocatesNothing) {
    DataFlow dataFlow;
    RegisterGyroAndOis(dataFlow, 2083333.0f, 3);
    const std::shared_ptr<dataProcess> gyro = dataFlow.FindProcessor(kDataKeyGyro);
    const std::shared_ptr<dataProcess> ois = dataFlow.FindProcessor(kDataKeyOis);

    SampleRecordPool<GyroSample> gyroRecords;
    SampleRecordPool<OisInfo> oisRecords;
    std::vector<GyroSample> gyroSamples;
    std::vector<OisInfo> oisSamples;
    // Past one lap of both rings (1000 samples each): every ring entry holds its value list.
    constexpr int kWarmUpFrames = 70;
    size_t before = 0;
    for (int frame = 0; frame < kWarmUpFrames + 5; ++frame) {
        if (frame == kWarmUpFrames) {
            before = AllocationCount();
        }
        BuildFrame(frame, gyroSamples, oisSamples);
        dataFlow.StageSamples(gyroRecords.Fill(gyroSamples));
        dataFlow.StageSamples(oisRecords.Fill(oisSamples));
        dataFlow.DispatchSamples();
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(gyro->DataCount(), (kWarmUpFrames + 5) * kSamplesPerFrame);
    EXPECT_EQ(ois->DataCount(), (kWarmUpFrames + 5) * kSamplesPerFrame);
    EXPECT_EQ(dataFlow.PendingCount(), 0u);
}

// A record somebody else still holds keeps its value: the next sample goes into a new record.
TEST(DeliveryAllocationTest, HeldRecordIsNotReused) {
    SampleRecordPool<GyroSample> pool;
    std::vector<GyroSample> samples(2);
    samples[0].gyroX = 1.0;
    samples[1].gyroX = 2.0;
    const std::shared_ptr<GyroSample> held = pool.Fill(samples)[1];
    samples[0].gyroX = 3.0;
    samples[1].gyroX = 4.0;
    const std::vector<std::shared_ptr<GyroSample>>& next = pool.Fill(samples);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]->gyroX, 3.0);
    EXPECT_EQ(next[1]->gyroX, 4.0);
    EXPECT_NE(next[1].get(), held.get());
    EXPECT_EQ(held->gyroX, 2.0);
}

// Batches that vary in size keep the pool's records: after the largest batch, no size up to it
// allocates, and every batch comes back complete and in order.
TEST(DeliveryAllocationTest, VaryingBatchesKeepTheirRecords) {
    SampleRecordPool<GyroSample> pool;
    std::vector<GyroSample> samples;
    const size_t sizes[] = {20, 16, 12, 0, 20, 17, 3, 16};
    size_t before = 0;
    for (size_t round = 0; round < std::size(sizes); ++round) {
        if (round == 1) {
            before = AllocationCount();
        }
        samples.resize(sizes[round]);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i].gyroX = static_cast<double>(100 * round + i);
        }
        const std::vector<std::shared_ptr<GyroSample>>& records = pool.Fill(samples);
        ASSERT_EQ(records.size(), samples.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i]->gyroX, samples[i].gyroX) << round << " " << i;
            EXPECT_EQ(records[i].use_count(), 1);  // no second list holds them
        }
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
}

// A record that cannot be made leaves its sample out; the next batch is whole again.
TEST(DeliveryAllocationTest, UnmadeRecordIsLeftOut) {
    SampleRecordPool<GyroSample> pool;
    std::vector<GyroSample> samples(3);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i].gyroX = static_cast<double>(i + 1);
    }
    // The held record needs a new one next time, and that is the only allocation.
    const std::shared_ptr<GyroSample> held = pool.Fill(samples)[1];
    eis::testing::ArmAllocationFailure(1);
    const std::vector<std::shared_ptr<GyroSample>> partial = pool.Fill(samples);
    eis::testing::DisarmAllocationFailure();
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial[0]->gyroX, 1.0);
    EXPECT_EQ(partial[1]->gyroX, 3.0);

    samples[1].gyroX = 5.0;
    const std::vector<std::shared_ptr<GyroSample>>& whole = pool.Fill(samples);
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[0]->gyroX, 1.0);
    EXPECT_EQ(whole[1]->gyroX, 5.0);
    EXPECT_EQ(whole[2]->gyroX, 3.0);
    EXPECT_EQ(held->gyroX, 2.0);
}

}  // namespace
