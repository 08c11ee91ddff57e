/*
 * Drives DataFlow with recording processors and checks which calls they get and in what order.
 * Processors are registered under a data key and items are staged under the same keys. A dispatch
 * pass turns staged items into InitialParam calls for configs, or into one PrepareData and then a
 * PushData per sample, and leaves nothing pending, even for items without a processor. One test
 * runs a real GyroDataProcess instead, and another covers the dump prefix the sensor records
 * share.
 */
#include "dataflow/DataFlow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GyroDataProcess.h"
#include "data/SensorSetupInfo.h"

namespace {

// Records every call the data manager makes, in order.
class RecordingProcess : public dataProcess {
  public:
    explicit RecordingProcess(std::vector<std::string>* calls, std::string name)
        : m_calls(calls), m_name(std::move(name)) {}

    int32_t PushData(const SharedRecord& sample) override {
        m_calls->push_back(m_name + ".push " + Tag(sample));
        return 0;
    }
    int32_t PrepareData(const SharedRecord& batch) override {
        m_calls->push_back(m_name + ".prepare " + Tag(batch));
        return 0;
    }
    int32_t InitialParam(const SharedRecord& config) override {
        m_calls->push_back(m_name + ".init " + Tag(config));
        return 0;
    }
    int32_t GetData(uint32_t, SharedRecord&) override { return 0; }
    int32_t CheckData(const SharedRecord&) override { return 0; }
    int32_t DataConversion(const SharedRecord&) override { return 0; }

  private:
    static std::string Tag(const SharedRecord& record) {
        // Records are type-erased, so the cast holds only for those made by Text. A null record is
        // logged as "-".
        return record ? *static_cast<const std::string*>(record.get()) : "-";
    }

    std::vector<std::string>* m_calls;
    std::string m_name;
};

SharedRecord Text(const std::string& text) {
    return std::make_shared<std::string>(text);
}

class DataFlowTest : public ::testing::Test {
  protected:
    std::shared_ptr<RecordingProcess> Make(const std::string& name) {
        return std::make_shared<RecordingProcess>(&calls, name);
    }

    // Declared before flow, so it is destroyed after flow and the processors flow holds, which
    // write to it through a raw pointer.
    std::vector<std::string> calls;
    DataFlow flow;
};

TEST_F(DataFlowTest, SecondProcessorUnderOneKeyIsReleased) {
    auto first = Make("first");
    // Watches the second processor without keeping it alive: once the block below drops the test's
    // own reference, only flow could still hold it.
    std::weak_ptr<RecordingProcess> second;
    flow.RegisterProcessor(first, kDataKeyGyro);
    {
        auto temporary = Make("second");
        second = temporary;
        flow.RegisterProcessor(temporary, kDataKeyGyro);
    }
    EXPECT_EQ(first, flow.FindProcessor(kDataKeyGyro));
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(nullptr, flow.FindProcessor(kDataKeyOis));
}

TEST_F(DataFlowTest, EmptyProcessorDoesNotTakeTheKey) {
    // If the null were stored, the key would count as taken and the gyro processor would be
    // refused, like the second one in the test above.
    flow.RegisterProcessor(nullptr, kDataKeyGyro);
    auto gyro = Make("gyro");
    flow.RegisterProcessor(gyro, kDataKeyGyro);
    EXPECT_EQ(gyro, flow.FindProcessor(kDataKeyGyro));
}

TEST_F(DataFlowTest, ConfigsReachOnlyRegisteredProcessorsInStagingOrder) {
    flow.RegisterProcessor(Make("gyro"), kDataKeyGyro);
    flow.RegisterProcessor(Make("sat"), kDataKeySat);
    flow.StageItem(kDataKeyGyro, {}, Text("gyroCfg"));
    flow.StageItem(kDataKeyOis, {}, Text("oisCfg"));  // no OIS processor: dropped
    flow.StageItem(kDataKeySat, {}, Text("satCfg"));
    flow.StageItem(kDataKeyAcc, {}, Text("accCfg"));
    flow.DispatchConfigs();
    EXPECT_EQ((std::vector<std::string>{"gyro.init gyroCfg", "sat.init satCfg"}), calls);
    EXPECT_EQ(0u, flow.PendingCount());
}

TEST_F(DataFlowTest, SamplesArePreparedOnceAndPushedInOrder) {
    flow.RegisterProcessor(Make("gyro"), kDataKeyGyro);
    flow.RegisterProcessor(Make("fovc"), kDataKeyFovc);
    flow.StageItem(kDataKeyGyro, {Text("g1"), Text("g2"), Text("g3")}, nullptr);
    flow.StageItem(kDataKeyOis, {Text("o1")}, nullptr);  // OIS off: never reaches anyone
    flow.StageItem(kDataKeyFeature, {}, nullptr);
    flow.StageItem(kDataKeyFovc, {}, nullptr);  // empty list: prepared, nothing pushed
    flow.DispatchSamples();
    EXPECT_EQ((std::vector<std::string>{"gyro.prepare -", "gyro.push g1", "gyro.push g2",
                                        "gyro.push g3", "fovc.prepare -"}),
              calls);
    EXPECT_EQ(0u, flow.PendingCount());
    calls.clear();
    flow.DispatchSamples();  // nothing left over from the last pass
    EXPECT_TRUE(calls.empty());
}

TEST_F(DataFlowTest, TypedSamplesAndLookupsGoThroughTheirKinds) {
    auto gyro = std::make_shared<GyroDataProcess>();
    flow.RegisterProcessor(gyro, kDataKeyGyro);
    auto config = std::make_shared<GyroConfig>();
    // Level 1 counts milliseconds, so the interval is 1 ms, matching the 1'000'000 ns between the
    // samples below.
    config->sampleInterval = 1.0f;
    config->timeLevel = 1;
    config->motion.motionValueBufMaxFactor = 0.01f;
    flow.StageItem(kDataKeyGyro, {}, config);
    flow.DispatchConfigs();

    std::vector<std::shared_ptr<GyroSample>> samples;
    for (int i = 0; i < 3; ++i) {
        auto sample = std::make_shared<GyroSample>();
        sample->timeStamp = 1'000'000'000ull + i * 1'000'000ull;
        sample->gyroX = 2.0;
        sample->timeLevel = 3;
        samples.push_back(sample);
    }
    // No key is passed: the element type of the list decides which processor gets it, as the
    // record type does for FetchData.
    flow.StageSamples(samples);
    flow.DispatchSamples();
    EXPECT_EQ(3, gyro->DataCount());

    GyroDataStruct row;
    // The query is in microseconds and lies 500 us after the first sample, at 1'000'000'000 ns. A
    // constant rate of 2.0 over 0.0005 s gives the expected 0.001.
    row.timeStamp = 1'000'500;
    EXPECT_EQ(0, flow.FetchData(0, row));
    EXPECT_DOUBLE_EQ(0.001, row.x);
    EXPECT_EQ(1'000'500, row.timeStamp);

    // No SAT processor: the query record stays as it was.
    SatDataStruct sat;
    sat.timeStamp = 5.0;
    sat.satMatrix[0] = 3.0;
    EXPECT_EQ(1, flow.FetchData(0, sat));
    EXPECT_EQ(3.0, sat.satMatrix[0]);
}

TEST(SensorSetupInfo, EveryRecordSharesTheCoresDumpPrefix) {
    SensorSetupInfo setup;
    auto prefix = std::make_shared<const std::string>("d3_s0_20261222_161500");
    setup.ShareDumpPrefix(prefix);
    // The list is written by hand, so a config record added to SensorSetupInfo is checked only
    // once it is listed here.
    const DumpPrefix* all[] = {
        &setup.gyroConfig.m_dumpPrefix, &setup.laserConfig.m_dumpPrefix,
        &setup.accConfig.m_dumpPrefix,  &setup.oisConfig.m_dumpPrefix,
        &setup.satConfig.m_dumpPrefix,  &setup.fovcConfig.m_dumpPrefix,
        &setup.ldcConfig.m_dumpPrefix,  &setup.featureConfig.m_dumpPrefix,
    };
    for (const DumpPrefix* each : all) {
        EXPECT_EQ(prefix, *each);
    }
}

}  // namespace
