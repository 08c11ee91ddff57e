// The entry points seen from C++: switches, handle contents, debug lines and the entry points
// whose work needs a started stream.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>

#include "api/EISTNRHandle.h"
#include "api/HandleAllocation.h"
#include "common/base/RetCode.h"
#include "common/base/Switches.h"
#include "eis_novar.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tools/SampleDevice.h"

namespace {

namespace seams = eis::platform::testing;
using eis::platform::kLogDebug;
using eis::platform::kLogError;
using eis::platform::kLogWarn;

// The stub hands out no memory, and yet the tests expect CreateAlgo to succeed with it, so
// creating a handle does not depend on a block from the caller's allocator. What the tests compare
// is the address of the function.
void* Alloc(uint32_t, const char*, int32_t) {
    return nullptr;
}
void Free(void*, const char*, int32_t) {}
qta_algo_mem_allocator_t g_allocator{Alloc, Free, nullptr};
int g_caller;

// Builds a record that CreateAlgo accepts. The value-initialised struct leaves every field not set
// here at zero or null, which is why setHandleSize and freeGrpHandle print as (nil) in the
// workflow test. The addresses 0x10, 0x20 and 0x30 are markers to store, compare and print;
// calling through one of them would crash.
EISTNRCreateParam GoodCreateParam(int32_t streamType) {
    EISTNRCreateParam p{};
    p.streamType = streamType;
    p.allocator = &g_allocator;
    p.allocatorSize = sizeof(qta_algo_mem_allocator_t);
    p.callerHandle = &g_caller;
    p.createGrpHandle = reinterpret_cast<void*>(0x10);
    p.callbackSlots[7] = reinterpret_cast<void*>(0x20);
    p.dynamicCropCallBackFunc = reinterpret_cast<void*>(0x30);
    return p;
}

// The switches are globals that outlive a test, so whatever a test turns on has to be undone in
// TearDown, or the line counts of later tests would change.
class EntryPoints : public ::testing::Test {
  protected:
    void TearDown() override {
        // The properties go first, because ReadApiSwitches takes the switch values from them; in
        // the other order the switches would keep this test's values. dataCheck is set directly by
        // a test, so it is put back directly.
        seams::ClearAllProperties();
        ReadApiSwitches();
        g_switch.log.dataCheck.store(false);
    }
    // The returned handle belongs to the test, which passes it to DestroyAlgo. The check is an
    // EXPECT because gtest's ASSERT macros need a function returning void, so after a failed
    // create the test goes on with whatever the handle holds.
    void* Create(int32_t streamType = 0) {
        EISTNRCreateParam param = GoodCreateParam(streamType);
        EISTNRCreateResult result{};
        void* handle = nullptr;
        EXPECT_EQ(CreateAlgo(&handle, &param, sizeof(param), &result, sizeof(result)), RC_Success);
        return handle;
    }
};

// The test never calls ReadApiSwitches itself, so pmuOpen turning true shows that CreateAlgo
// refreshed the switches even though it then refused its null arguments.
TEST_F(EntryPoints, CreateAnnouncesItselfAndRefreshesSwitchesBeforeAnyCheck) {
    seams::SetProperty(kPmuSwitchProperty, "1");
    seams::LogCapture capture;
    EXPECT_EQ(CreateAlgo(nullptr, nullptr, 0, nullptr, 0), RC_InvalidArgument);
    EXPECT_TRUE(g_apiSwitch.pmuOpen);
    auto records = capture.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].priority, kLogWarn);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means
    // "begins with". The same idiom is used throughout these tests.
    EXPECT_EQ(records[0].text.rfind("Running bottom jello", 0), 0u);
    EXPECT_EQ(records[1].priority, kLogError);
}

TEST_F(EntryPoints, CreateStoresTheCallersRegistration) {
    auto* handle = static_cast<EISTNRHandle*>(Create(3));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->streamType, 3);
    // The allocator record is packed: read its members by value.
    auto memAlloc = handle->registration.allocator.memAlloc;
    auto memFree = handle->registration.allocator.memFree;
    EXPECT_EQ(memAlloc, &Alloc);
    EXPECT_EQ(memFree, &Free);
    EXPECT_EQ(handle->registration.callerHandle, &g_caller);
    // The record given to CreateAlgo was a local of Create and is gone by now, so an equal one is
    // built to compare against. The comparison runs over kCallbackSlotsSize bytes starting at
    // createGrpHandle.
    EISTNRCreateParam param = GoodCreateParam(3);
    EXPECT_EQ(
        std::memcmp(handle->registration.callbackSlots, &param.createGrpHandle, kCallbackSlotsSize),
        0);
    // The default resolution is already in place after creation, before any StartAlgo, while the
    // stream's core is still empty.
    EXPECT_FLOAT_EQ(handle->stream.configuration.defaultResolution.width, 2400.0f);
    EXPECT_FLOAT_EQ(handle->stream.configuration.defaultResolution.height, 1352.0f);
    EXPECT_FALSE(handle->stream.core);
    EXPECT_EQ(DestroyAlgo(handle), RC_Success);
}

TEST_F(EntryPoints, CreateReportsAFailedAllocationAndStoresNull) {
    EISTNRCreateParam param = GoodCreateParam(0);
    EISTNRCreateResult result{};
    // The handle starts out non-null, so finding null afterwards proves that the failing
    // CreateAlgo wrote it.
    void* handle = &param;
    eis::api::testing::FailNextHandleAllocation();
    seams::LogCapture capture;
    EXPECT_EQ(CreateAlgo(&handle, &param, sizeof(param), &result, sizeof(result)), RC_NullPointer);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(capture.Texts(kLogError), std::vector<std::string>{"EISTNRHandle new failed!"});
}

// Setting the property is enough here, because CreateAlgo, called through Create, reads the
// switches before it logs. Of the six debug lines the first four come from CreateAlgo and the last
// two from DestroyAlgo.
TEST_F(EntryPoints, WorkflowSwitchShowsEnterCheckAndExitLines) {
    seams::SetProperty(kWorkflowSwitchProperty, "1");
    seams::LogCapture capture;
    void* handle = Create(2);
    EXPECT_EQ(DestroyAlgo(handle), RC_Success);
    auto lines = capture.Texts(kLogDebug);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "enter[CreateAlgo], streamType[2]");
    EXPECT_EQ(lines[1].rfind("streamType[2] allocator[0x", 0), 0u);
    // regex_match has to cover the whole line, unlike the prefix test above it, which stops at an
    // address that differs from run to run.
    EXPECT_TRUE(std::regex_match(
        lines[2],
        std::regex(R"(OpenGLCallBackFuncs: createGrpHandle\[0x10\] setHandleSize\[\(nil\)\] )"
                   R"(freeGrpHandle\[\(nil\)\])")))
        << lines[2];
    EXPECT_EQ(lines[3], "exit[CreateAlgo] , streamType[2]");
    EXPECT_EQ(lines[4], "enter[DestroyAlgo], streamType[2]");
    EXPECT_EQ(lines[5], "exit[DestroyAlgo]");
}

// Each null handle costs exactly one error line. For StopAlgo this differs from a handle that
// exists but was never started, which it accepts with RC_Success.
TEST_F(EntryPoints, NullHandlesAreRefusedByDestroyAndStop) {
    seams::LogCapture capture;
    EXPECT_EQ(DestroyAlgo(nullptr), RC_NullPointer);
    EXPECT_EQ(StopAlgo(nullptr), RC_NullPointer);
    EXPECT_EQ(capture.Texts(kLogError),
              (std::vector<std::string>{"handle[(nil)]", "handle[(nil)]"}));
}

// A null handle, a null parameter and sizes of zero are all accepted; the null result pointer is
// what gets refused. The only change seen in the result is a 32-bit 1 in bytes 4 to 7.
TEST_F(EntryPoints, ProcessImageOnlyAcknowledges) {
    uint8_t result[16];
    // The fill makes stray writes visible: bytes 3 and 8, the direct neighbours of the
    // acknowledged field, must still hold 0xEE, as must bytes 0 and 15.
    std::memset(result, 0xEE, sizeof(result));
    EXPECT_EQ(ProcessImage(nullptr, nullptr, 0, result, 0), RC_Success);
    int32_t acknowledged = 0;
    std::memcpy(&acknowledged, result + 4, sizeof(acknowledged));
    EXPECT_EQ(acknowledged, 1);
    for (size_t i : {0u, 3u, 8u, 15u})
        EXPECT_EQ(result[i], 0xEE);
    seams::LogCapture capture;
    EXPECT_EQ(ProcessImage(nullptr, nullptr, 0, nullptr, 0), RC_NullPointer);
    EXPECT_EQ(capture.Texts(kLogError).size(), 1u);
}

// Start records: a complete one and the table of refusals.
struct StartRecord {
    // Members are initialised in the order of declaration, and param is built by calling device,
    // so device has to stay first.
    SampleDevice device{EIS_SOURCE_DIR "/tuning"};
    EISTNRStartParam param = device.StartParam();
};

// Each case spoils one field of an otherwise complete record, so a refusal can be put down to that
// field.
struct StartCase {
    const char* name;
    std::function<void(EISTNRStartParam&)> edit;
    RetCode code;
    const char* firstLine;  // the check's own line, followed by the step line
};

// EntryPoints already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in Test a second time.
class StartCheck : public EntryPoints, public ::testing::WithParamInterface<StartCase> {};

// The capture starts after Create, so just StartAlgo's lines are counted. The first line is
// compared by prefix and the second in full: for nullAlgoPath the first begins with
// "eisAlgo[(nil)]" and the second ends with the name of RC_NullPointer in brackets.
TEST_P(StartCheck, RefusesWithTheCheckLineThenTheStepLine) {
    StartRecord record;
    GetParam().edit(record.param);
    EISTNRStartResult result{};
    void* handle = Create();
    seams::LogCapture capture;
    EXPECT_EQ(StartAlgo(handle, &record.param, sizeof(record.param), &result, sizeof(result)),
              GetParam().code);
    auto lines = capture.Texts(kLogError);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(GetParam().firstLine, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], std::string("CheckStartAlgoParam failed, ret[") +
                            RetCodeToString(GetParam().code) + "]");
    DestroyAlgo(handle);
}

// Prefixes stop at "[0x" where an address follows. In nullTeleTnrPath and nullLaserArray the null
// field therefore lies beyond the compared part, and the case fixes just the code and which line
// is written. cameraElementSize287 is one byte short of 288 while the other four sizes match, so
// its line also pins the size of each sensor record; changing one of those structs means changing
// this text.
INSTANTIATE_TEST_SUITE_P(
    Table, StartCheck,
    ::testing::Values(
        StartCase{"nullAlgoPath", [](EISTNRStartParam& p) { p.eisAlgo = nullptr; }, RC_NullPointer,
                  "eisAlgo[(nil)] eisPQParameter[0x"},
        StartCase{"nullTeleTnrPath", [](EISTNRStartParam& p) { p.teleCameraTNR = nullptr; },
                  RC_NullPointer, "eisAlgo[0x"},
        StartCase{"nullLaserArray", [](EISTNRStartParam& p) { p.laserSensorConfig = nullptr; },
                  RC_NullPointer, "camSensorConfig[0x"},
        StartCase{"cameraElementSize287",
                  [](EISTNRStartParam& p) { p.camSensorConfigStructSize = 287; },
                  RC_InvalidArgument,
                  "camSensorConfigStructSize[287] sizeof(CameraSensorConfig)[288]"
                  "oisSensorConfigStructSize[152] sizeof(OISSensorConfig)[152] "
                  "gyrosSensorConfigStructSize[136] sizeof(GyroSensorConfig) [136] "
                  "accSensorConfigStructSize[140] sizeof(AccSensorConfig) [140] "
                  "laserSensorConfigStructSize[136] sizeof(LaserSensorConfig)[136]"},
        StartCase{"nullAccArrayWithLength",
                  [](EISTNRStartParam& p) { p.accSensorConfig = nullptr; }, RC_NullPointer,
                  "accSensorConfig[(nil)] accSensorConfigArrayLen[1]"},
        StartCase{"emptyAccArray", [](EISTNRStartParam& p) { p.accSensorConfigArrayLen = 0; },
                  RC_InvalidArgument,
                  "camSensorConfigArrayLen[1] oisSensorConfigArrayLen[1] "
                  "gyroSensorConfigArrayLen[1] accSensorConfigArrayLen[0] "
                  "laserSensorConfigArrayLen[1]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first call has the right parameter size, 804, but a result size of 64 instead of 68. The
// second has both sizes right and a null handle, which gives RC_InvalidArgument here, not the
// RC_NullPointer of DestroyAlgo and StopAlgo. Each refusal writes one line, without the step line
// that follows a failed record check.
TEST_F(EntryPoints, StartRefusesWrongSizes) {
    StartRecord record;
    uint8_t result[68];
    void* handle = Create();
    seams::LogCapture capture;
    EXPECT_EQ(StartAlgo(handle, &record.param, 804, result, 64), RC_InvalidArgument);
    EXPECT_EQ(StartAlgo(nullptr, &record.param, 804, result, 68), RC_InvalidArgument);
    auto lines = capture.Texts(kLogError);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("paramSize[804] sizeof(EISTNRStartParam)[804]"), std::string::npos);
    EXPECT_NE(lines[0].find("resultSize[64] sizeof(EISTNRStartResult)[68]"), std::string::npos);
    DestroyAlgo(handle);
}

TEST_F(EntryPoints, NeverStartedHandleRefusesWindowsAndStopsSafely) {
    GetTimeIntervalParam intervalParam{};
    GetTimeIntervalResult intervalResult{};
    void* handle = Create();
    seams::LogCapture capture;
    EXPECT_EQ(GetTimeInterval(handle, &intervalParam, sizeof(intervalParam), &intervalResult,
                              sizeof(intervalResult)),
              RC_NullPointer);
    EXPECT_EQ(StopAlgo(handle), RC_Success);
    EXPECT_EQ(StopAlgo(handle), RC_Success);
    // The single error line belongs to GetTimeInterval; stopping a handle that was never started,
    // even twice, logs no error.
    EXPECT_EQ(capture.Texts(kLogError).size(), 1u);
    EXPECT_EQ(DestroyAlgo(handle), RC_Success);
}

// Each call is one byte short in one size, 535 for 536 and then 1887 for 1888, so the sizes must
// match exactly. The handle was never started, yet the code is RC_InvalidArgument, so the sizes
// are judged before the stream is needed.
TEST_F(EntryPoints, GetTimeIntervalRefusesWrongSizesAtInfoPriority) {
    GetTimeIntervalParam param{};
    GetTimeIntervalResult result{};
    void* handle = Create();
    seams::LogCapture capture;
    EXPECT_EQ(GetTimeInterval(handle, &param, 535, &result, sizeof(result)), RC_InvalidArgument);
    EXPECT_EQ(GetTimeInterval(handle, &param, sizeof(param), &result, 1887), RC_InvalidArgument);
    EXPECT_TRUE(capture.Texts(kLogError).empty());
    auto lines = capture.Texts(eis::platform::kLogInfo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("paramSize[535] sizeof(GetTimeIntervalParam)[536]"), std::string::npos);
    EXPECT_NE(lines[1].find("resultSize[1887] sizeof(GetTimeIntervalResult)[1888]"),
              std::string::npos);
    DestroyAlgo(handle);
}

// Lines written by the checks' helpers carry the name of the check in their prefix.
TEST_F(EntryPoints, CheckLinesNameTheCheck) {
    // The property has to be set before Create, whose CreateAlgo call reads it; the lines looked
    // for below are debug output.
    seams::SetProperty(kWorkflowSwitchProperty, "1");
    void* handle = Create();
    StartRecord record;
    EISTNRStartResult startResult{};
    CalculateWarpInfoParam request{};
    // The pack claims to be valid but has a null array, element size 0 and length 0, which makes
    // the request check refuse it after printing its lines.
    request.gyroPack = GyroPack{1, nullptr, 0, 0, 0, {}};
    CalculateWarpInfoResult warpResult{};
    seams::LogCapture capture;
    StartAlgo(handle, &record.param, sizeof(record.param), &startResult, sizeof(startResult));
    EXPECT_EQ(CalculateWarpInfo(handle, &request, sizeof(request), &warpResult, sizeof(warpResult)),
              RC_InvalidArgument);
    // Finds the first record whose text after the prefix begins with `text` and cuts the function
    // name out of the prefix. The name sits between the first character and the first dot: for
    // CheckStartAlgoParam, 19 letters long, the dot is at index 20 and substr(1, 19) returns the
    // name.
    auto functionOf = [&](const std::string& text) {
        for (const auto& r : capture.Records())
            if (seams::StripPrefix(r.text).rfind(text, 0) == 0)
                return r.text.substr(1, r.text.find('.') - 1);
        return std::string("(no such line)");
    };
    EXPECT_EQ(functionOf("algoType[0]"), "CheckStartAlgoParam");
    EXPECT_EQ(functionOf("CameraSensorConfig: "), "CheckStartAlgoParam");
    EXPECT_EQ(functionOf(" index[0]"), "CheckCalculateWarpInfoParam");
    EXPECT_EQ(functionOf("gyroDataStuctSize[0]"), "CheckCalculateWarpInfoParam");
    DestroyAlgo(handle);
}

TEST_F(EntryPoints, RequestDumpFollowsTheSwitches) {
    GyroData samples[2]{};
    samples[1].timeStamp = 5;
    samples[1].x = 0.5;
    CalculateWarpInfoParam param{};
    param.index = 9;
    param.gyroPack = GyroPack{1, samples, sizeof(GyroData), 2, 3, {}};
    CalculateWarpInfoResult result{};
    void* handle = Create();
    seams::SetProperty(kWorkflowSwitchProperty, "1");
    seams::SetProperty(kPmuSwitchProperty, "1");
    // These properties are set after Create, so the switches are read again before the capture
    // begins.
    ReadApiSwitches();
    g_switch.log.dataCheck.store(true);
    seams::LogCapture capture;
    // The request passes its check and is dumped; the call then fails because the handle was never
    // started.
    EXPECT_EQ(CalculateWarpInfo(handle, &param, sizeof(param), &result, sizeof(result)),
              RC_NullPointer);
    auto lines = capture.Texts(kLogDebug);
    auto has = [&](const std::string& start) {
        for (const auto& l : lines)
            if (l.rfind(start, 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(has("Entering..."));
    EXPECT_TRUE(has("enter[CalculateWarpInfo], streamType[0], algoType[0]"));
    EXPECT_TRUE(has(" index[9] timeStamp[0] cameraPosition[0]"));
    EXPECT_TRUE(has("CropInfoParam: Sensor[0.000000,0.000000]->"));
    EXPECT_TRUE(has("ZoomInfoParam: min[0.00], max[0.00], cur[0.00], inSensor[0.00]"));
    // The zeroed request yields no DynamicCrop line, although the crop and zoom lines are printed.
    EXPECT_FALSE(has("DynamicCrop:"));
    EXPECT_TRUE(has("gyroPack isValid[1] dataArrayLen[2] timeLevel[3]"));
    EXPECT_TRUE(has("GyroData[1] timeStamp[5] x[0.500000] y[0.000000] z[0.000000]"));
    // The timed block closes on the failing path too.
    auto timing = capture.Texts(eis::platform::kLogInfo);
    ASSERT_EQ(timing.size(), 1u);
    EXPECT_NE(timing[0].find("CalculateWarpInfo cost:"), std::string::npos);
    EXPECT_EQ(capture.Texts(kLogError).size(), 1u);
    DestroyAlgo(handle);
}

}  // namespace
