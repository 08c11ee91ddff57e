// StartAlgo, GetTimeInterval and CalculateWarpInfo on real tuning files: the delay plan, the
// sensor tables and distortion table paths, the refusals of a start and of a frame, the window
// example and the per-frame keys and OIS advice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include <unistd.h>

#include "api/EISTNRHandle.h"
#include "api/WarpResultFill.h"
#include "common/base/RetCode.h"
#include "common/base/Switches.h"
#include "eis_novar.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "stream/DelayPlan.h"
#include "stream/FrameTuning.h"
#include "stream/RequestSamples.h"
#include "stream/SensorTables.h"
#include "tests/e2e/PipelineCaller.h"
#include "tools/SampleDevice.h"

namespace {

// Result fields sit at odd offsets of packed records: the checks take them as copies (+field),
// never by reference.

namespace seams = eis::platform::testing;
using eis::platform::kLogError;

// The sample param_algo.xml with one text replaced, in a file of this process.
std::string AlgoFileWith(const std::string& from, const std::string& to) {
    // The process id keeps test processes running side by side from overwriting each other's
    // files, and the hash of the new text keeps variants apart within one process. Two calls with
    // the same `to` but a different `from` would share one file, the later call replacing the
    // earlier variant.
    return WriteAlgoVariant(::testing::TempDir() + "/start_" + std::to_string(getpid()) + "_" +
                                std::to_string(std::hash<std::string>{}(to)) + ".xml",
                            {{from, to}});
}

// The fixture hands a test a created but not yet started handle. Tests that need other tuning
// files or device lists change `device` first and then call Start(), since the start parameters
// are built from it at that moment.
class Stream : public ::testing::Test {
  protected:
    // FeatureKindOpensOrbAndUnknownKindsFailTheStartCleanly also calls this by hand to get a
    // second handle, so it must work more than once per test. A failed creation ends SetUp and
    // gtest then skips the test body.
    void SetUp() override {
        EISTNRCreateParam param = PipelineCreateParam(1);
        EISTNRCreateResult result{};
        ASSERT_EQ(CreateAlgo(&handle, &param, sizeof(param), &result, sizeof(result)), RC_Success);
    }
    // Destroys whatever handle is current, so a test that destroys its handle itself must create
    // another one before it ends.
    void TearDown() override { DestroyAlgo(handle); }

    // Builds fresh parameters on every call and returns the raw code, so refused starts can be
    // checked as well as good ones. The result goes to the `startResult` member, which keeps its
    // earlier contents unless the start or the test overwrites them.
    uint32_t Start(uint64_t delay = 10) {
        EISTNRStartParam param = device.StartParam(delay);
        return StartAlgo(handle, &param, sizeof(param), &startResult, sizeof(startResult));
    }
    // Views the opaque API handle as its real type so tests can check internal state such as
    // `core` and `threadPool`. The reference is valid only until DestroyAlgo.
    EISTNRHandle& Target() { return *static_cast<EISTNRHandle*>(handle); }

    // The directory comes from a build macro joined to the literal at compile time, so the tests
    // do not depend on the working directory.
    SampleDevice device{EIS_SOURCE_DIR "/tuning"};
    EISTNRStartResult startResult{};
    void* handle = nullptr;
};

// `expected` is filled positionally, so its numbers follow the member order of AlgoDelayConfig and
// must be rearranged if that order changes.
struct PlanCase {
    int32_t delayNum, streamType;
    AlgoDelayConfig expected;
};

// In each row the third value is the first minus the second, and the last is the third plus the
// fourth plus one. For a delay of 10: 10 - 3 = 7 and 7 + 7 + 1 = 15. For a delay of 0: 0 - 0 = 0
// and 0 + 5 + 1 = 6. The fourth value does not drop below 5 in these rows, even when the third
// does.
TEST(DelayPlan, StepWindowAndHistoryFollowTheDelayAndTheStreamKind) {
    const PlanCase cases[] = {
        {10, 1, {10, 3, 7, 7, 2, 15}},
        {2, 0, {2, 1, 1, 5, 5, 7}},
        {0, 0, {0, 0, 0, 5, 5, 6}},
        {4, 3, {4, 2, 2, 5, 2, 8}},  // a recording step of 3 needs 5 frames of delay
    };
    for (const PlanCase& c : cases) {
        const AlgoDelayConfig plan = ComputeAlgoDelayConfig(c.delayNum, c.streamType, 1, 3);
        // Comparing the bytes covers the whole struct at once, including a field added later. It
        // relies on the struct having no padding, and a failure names just the delay of the row.
        EXPECT_EQ(std::memcmp(&plan, &c.expected, sizeof(plan)), 0) << c.delayNum;
    }
}

// The step is the largest one not above the tuning's with 2 step - 1 <= delayNum, also for steps
// no reduction one at a time could reach in reasonable time.
TEST(DelayPlan, HugeStepsGiveTheLargestFittingStep) {
    struct StepCase {
        int32_t delayNum, tuningStep, step;
    };
    const StepCase cases[] = {{299, INT32_MAX, 150}, {0, INT32_MAX, 0},   {1, INT32_MAX, 1},
                              {2, INT32_MAX, 1},     {10, 2147483646, 5}, {10, 4, 4},
                              {10, -7, -7}};
    for (const StepCase& c : cases) {
        for (int32_t streamType : {0, 1}) {
            const AlgoDelayConfig plan =
                ComputeAlgoDelayConfig(c.delayNum, streamType, c.tuningStep, c.tuningStep);
            EXPECT_EQ(plan.calStep, c.step) << c.delayNum << " " << c.tuningStep;
            EXPECT_EQ(plan.lookAheadNum, c.delayNum - c.step);
        }
    }
}

// Two separate limits are tested at their edges: the delay itself (299 passes, 300 does not) and
// the window derived from it (a delay of 85 passes, 86 does not). A delay can therefore pass the
// first check and still fail the second.
TEST(DelayPlan, RefusesDelaysOutsideTheRingAndWindowsBeyondTheSolver) {
    seams::LogCapture capture;
    EXPECT_EQ(CheckDelayNum(299), RC_Success);
    EXPECT_EQ(CheckDelayNum(300), RC_InvalidArgument);
    EXPECT_EQ(CheckDelayNum(-1), RC_InvalidArgument);
    // 3 x 165 = 495 values fit the solver, 3 x 167 = 501 do not.
    EXPECT_EQ(CheckAlgoDelayConfig(ComputeAlgoDelayConfig(85, 1, 1, 3)), RC_Success);
    // With a step of 3, a delay of 86 leaves 83, and 83 + 83 + 1 gives the window of 167 named in
    // the log line below.
    EXPECT_EQ(CheckAlgoDelayConfig(ComputeAlgoDelayConfig(86, 1, 1, 3)), RC_InvalidArgument);
    const auto lines = capture.Texts(kLogError);
    // Three lines for five checks: the two accepted values must log nothing, and each refusal logs
    // once.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("delayNum[300]", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("delayNum[-1]", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("windowNum[167] of delayNum[86]", 0), 0u) << lines[2];
}

TEST_F(Stream, StartRefusesADelayThatLeavesTheRing) {
    for (uint64_t delay : {uint64_t{300}, uint64_t{0xFFFFFFFF}, uint64_t{86}}) {
        seams::LogCapture capture;
        EXPECT_EQ(Start(delay), RC_InvalidArgument) << delay;
        EXPECT_EQ(capture.Texts(kLogError).size(), 1u);
        EXPECT_FALSE(Target().stream.core);
    }
    EXPECT_EQ(Start(10), RC_Success);
}

TEST(LdcPath, IsTheTableBesideTheAlgorithmFile) {
    std::string path;
    EXPECT_EQ(BuildLdcPath("/vendor/etc/param_algo.xml", "calibration", path), RC_Success);
    EXPECT_EQ(path, "/vendor/etc/calibration.txt");
    EXPECT_EQ(BuildLdcPath("/param_algo.xml", "wide", path), RC_Success);
    EXPECT_EQ(path, "/wide.txt");
    // A subfolder of the tuning folder, and dots that are no ".." part, stay inside.
    EXPECT_EQ(BuildLdcPath("/vendor/etc/param_algo.xml", "sub/calibration", path), RC_Success);
    EXPECT_EQ(path, "/vendor/etc/sub/calibration.txt");
    EXPECT_EQ(BuildLdcPath("/vendor/etc/param_algo.xml", "cal..v2", path), RC_Success);
    EXPECT_EQ(path, "/vendor/etc/cal..v2.txt");
    seams::LogCapture capture;
    EXPECT_EQ(BuildLdcPath("param_algo.xml", "calibration", path), RC_Error);
    const char* const leaving[] = {"", "../secret", "..", "/etc/table", "sub/../../x", "sub/.."};
    for (const char* name : leaving) {
        EXPECT_EQ(BuildLdcPath("/vendor/etc/param_algo.xml", name, path), RC_Error) << name;
    }
    const auto lines = capture.Texts(kLogError);
    ASSERT_EQ(lines.size(), 1u + std::size(leaving));
    EXPECT_EQ(lines[0], "Get LDCPath Failed! pos: 18446744073709551615");
}

// A stored tuning that keeps its distortion table in a subfolder starts, and reads the table.
TEST_F(Stream, ATableNameInASubfolderStarts) {
    const std::string dir = ::testing::TempDir() + "/ldc_sub_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("mkdir -p " + dir +
                           "/sub && cp " EIS_SOURCE_DIR "/tuning/calibration.txt " + dir + "/sub/")
                              .c_str()),
              0);
    device.algoPath = WriteAlgoVariant(dir + "/param_algo.xml",
                                       {{"<ldcFlag>0</ldcFlag>", "<ldcFlag>1</ldcFlag>"}});
    device.pqPath =
        WritePqVariant(dir + "/param_pq.xml", {{"<ldcTableName>calibration</ldcTableName>",
                                                "<ldcTableName>sub/calibration</ldcTableName>"},
                                               {"<ldcTableName>calibration</ldcTableName>",
                                                "<ldcTableName>sub/calibration</ldcTableName>"}});
    seams::LogCapture capture;
    EXPECT_EQ(Start(), RC_Success);
    EXPECT_EQ(capture.Named(kLogError), std::vector<std::string>{});
    std::system(("rm -rf " + dir).c_str());
}

TEST_F(Stream, ATableNameLeavingTheTuningDirectoryFailsTheStart) {
    device.pqPath =
        WritePqVariant(::testing::TempDir() + "/ldc_name_" + std::to_string(getpid()) + ".xml",
                       {{"<ldcTableName>calibration</ldcTableName>",
                         "<ldcTableName>../calibration</ldcTableName>"},
                        {"<ldcTableName>calibration</ldcTableName>",
                         "<ldcTableName>../calibration</ldcTableName>"}});
    seams::LogCapture capture;
    EXPECT_EQ(Start(), RC_Error);
    EXPECT_EQ(capture.Named(kLogError),
              std::vector<std::string>{
                  "[StartAlgo] ldcTableName[../calibration] must be a relative name inside "
                  "the tuning folder (not absolute, no \"..\" part), ret[RC_Error]"});
    EXPECT_FALSE(Target().stream.core);
}

// A started stream keeps its core and worker when a second start is refused.
TEST_F(Stream, ASecondStartIsRefusedWithOneLine) {
    ASSERT_EQ(Start(), RC_Success);
    const eisHandle* core = Target().stream.core.get();
    const MThreadPool* pool = Target().stream.threadPool.get();
    seams::LogCapture capture;
    EXPECT_EQ(Start(), RC_Error);
    const auto lines = capture.Texts(kLogError);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is already started, ret[RC_Error]"), std::string::npos) << lines[0];
    EXPECT_EQ(Target().stream.core.get(), core);
    EXPECT_EQ(Target().stream.threadPool.get(), pool);
}

// After StopAlgo the handle only waits for DestroyAlgo: a start is refused with a line that says
// so, the handle keeps its core, and it is destroyed cleanly.
TEST_F(Stream, AStartAfterStopIsRefusedAsStopped) {
    ASSERT_EQ(Start(), RC_Success);
    ASSERT_EQ(StopAlgo(handle), RC_Success);
    const eisHandle* core = Target().stream.core.get();
    seams::LogCapture capture;
    EXPECT_EQ(Start(), RC_Error);
    const auto lines = capture.Texts(kLogError);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is stopped: a stopped stream does not start again, ret[RC_Error]"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(Target().stream.core.get(), core);
    EXPECT_EQ(StopAlgo(handle), RC_Success);
}

TEST_F(Stream, CamerasAreKeyedByPositionAndIndexAndEachGetsATableEntry) {
    CameraSensorConfig cameras[2]{};
    cameras[0].cameraPosition = cameras[1].cameraPosition = 1;
    cameras[0].cameraIndex = cameras[1].cameraIndex = 2;
    cameras[0].lensType = 7;
    cameras[1].lensType = 8;
    ASSERT_EQ(Start(), RC_Success);
    EISTNRHandle& target = Target();
    const int32_t key = (1 << 16) | 2;
    target.stream.tables.camSensorMap[key].maxFactor =
        0.25f;  // working values of an existing entry
    EISTNRStartParam param = device.StartParam();
    param.camSensorConfig = cameras;
    param.camSensorConfigArrayLen = 2;
    std::vector<LdcTableEntry> tables;
    ASSERT_EQ(BuildCameraTable(target.stream, param, tables), RC_Success);
    EXPECT_EQ(target.stream.tables.camSensorMap.at(key).config.lensType, 8);
    EXPECT_EQ(target.stream.tables.camSensorMap.at(key).maxFactor, 0.25f);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].camKey, key);
    EXPECT_EQ(tables[0].lensType, 7);
    EXPECT_EQ(tables[1].lensType, 8);
    EXPECT_EQ(tables[1].LDCPath, EIS_SOURCE_DIR "/tuning/calibration.txt");
    EXPECT_EQ(tables[1].ldcTableWidth, 35);
}

TEST_F(Stream, MissingOisEntryOfTheCurrentCameraFailsTheStart) {
    device.ois.cameraIndex = 3;
    seams::LogCapture capture;
    EXPECT_EQ(Start(), RC_Error);
    const auto lines = capture.Texts(kLogError);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "cameraPos[0] sensorId[0] camKey[0] not find oisSensors");
    EXPECT_FALSE(Target().stream.core);
    CalculateWarpInfoParam request{};
    CalculateWarpInfoResult result{};
    EXPECT_EQ(CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result)),
              RC_NullPointer);
}

// The feature-based kind opens the feature evaluation; a kind outside 1..3 has no algorithm
// and fails the start without leaving a core or a worker behind.
TEST_F(Stream, FeatureKindOpensOrbAndUnknownKindsFailTheStartCleanly) {
    device.algoPath = AlgoFileWith("<algoType>1</algoType>", "<algoType>3</algoType>");
    EXPECT_EQ(Start(), RC_Success);
    EXPECT_EQ(+startResult.isOrbOpen, 1);
    EXPECT_TRUE(Target().stream.threadPool);
    DestroyAlgo(handle);
    SetUp();
    device.algoPath = AlgoFileWith("<algoType>1</algoType>", "<algoType>4</algoType>");
    startResult = EISTNRStartResult{};
    EXPECT_EQ(Start(), RC_InitFailed);
    EXPECT_EQ(+startResult.isOrbOpen, 0);
    EXPECT_FALSE(Target().stream.core);
    EXPECT_FALSE(Target().stream.threadPool);
    EXPECT_FALSE(Target().stream.IsStarted());
}

// Start of frame 1000000, period 33333, exposure 10000, readout 20000.
GetTimeIntervalParam WorkedExampleWindowRequest() {
    GetTimeIntervalParam param{};
    param.sofFrame = 1000000;
    param.frameTime = 33333;
    param.exposureTime = 10000;
    param.rollingShutterTime = 20000;
    return param;
}

TEST_F(Stream, TimeWindowsOfTheWorkedExample) {
    ASSERT_EQ(Start(), RC_Success);
    GetTimeIntervalParam param = WorkedExampleWindowRequest();
    GetTimeIntervalResult result{};
    // The fill pattern shows which bytes the call writes. The windows must be replaced, while the
    // reserved byte checked at the end must still hold 0xAB.
    std::memset(&result, 0xAB, sizeof(result));
    ASSERT_EQ(GetTimeInterval(handle, &param, sizeof(param), &result, sizeof(result)), RC_Success);
    // Every window here is 57501 long; they differ only by their tuning offset. Window 0 adds a
    // gyro offset of 3000 to 968333 and gets 971333, while window 1 has an OIS offset of 0.0108,
    // which becomes 0 in whole units.
    EXPECT_EQ(+result.windows[0].window.start, 971333);
    EXPECT_EQ(+result.windows[0].window.end, 1028834);
    EXPECT_EQ(+result.windows[1].window.start, 968333);
    EXPECT_EQ(+result.windows[1].window.end, 1025834);
    // The remaining windows carry the same bounds as window 0, so a caller may read any of them.
    for (int k = 2; k < EIS_TIME_WINDOW_COUNT; ++k) {
        EXPECT_EQ(+result.windows[k].window.start, 971333);
        EXPECT_EQ(+result.windows[k].window.end, 1028834);
    }
    EXPECT_EQ(+result.reserved[0], 0xAB);
}

// Offsets of the wildcard tuning entries that do not fit the integer window arithmetic are
// limited to the 32-bit range rather than converted out of range.
TEST_F(Stream, WindowOffsetsBeyondTheIntegerRangeAreLimited) {
    // The search text runs from the entry's attributes to the value, so that it picks the wildcard
    // entry and not another entry with the same element. It must match the tuning file character
    // for character, including line breaks and indentation.
    const std::string eisEntry =
        "<EIS camera_index=\"-1\" gyro_sensor=\"-1\" sensor_mode=\"-1\" resolution=\"-1\" "
        "fps=\"-1\" camera_scene=\"-1\">\n"
        "        <focalLengthLower>0.7375</focalLengthLower>\n"
        "        <gyroOffsetLower>";
    const std::string oisEntry =
        "<OISSensor camera_index=\"-1\" driverIC=\"-1\" gyro_sensor=\"-1\" actuator_type=\"-1\" "
        "sensor_mode=\"-1\" resolution=\"-1\">\n"
        "        <translationGainX>0.2826</translationGainX>\n"
        "        <translationGainY>0.4817</translationGainY>\n"
        "        <oisAxisAngle>0</oisAxisAngle>\n"
        "        <offsetTime>";
    // 1e20 and -1e20 lie far outside 32 bits. Converting such a floating-point value straight to
    // an integer is undefined in C++, so the limit has to be applied before the conversion.
    device.pqPath = WritePqVariant(
        ::testing::TempDir() + "/window_offsets_" + std::to_string(getpid()) + ".xml",
        {{eisEntry + "3000.0", eisEntry + "1e20"}, {oisEntry + "0.0108", oisEntry + "-1e20"}});
    ASSERT_EQ(Start(), RC_Success);
    GetTimeIntervalParam param = WorkedExampleWindowRequest();
    GetTimeIntervalResult result{};
    ASSERT_EQ(GetTimeInterval(handle, &param, sizeof(param), &result, sizeof(result)), RC_Success);
    // The worked example's bounds moved by 2147483647 and by -2147483648.
    EXPECT_EQ(+result.windows[0].window.start, 968333 + 2147483647LL);
    // The LL suffix makes the sum 64-bit. 1025834 + 2147483647 would overflow a 32-bit int in the
    // test itself.
    EXPECT_EQ(+result.windows[0].window.end, 1025834 + 2147483647LL);
    EXPECT_EQ(+result.windows[1].window.start, 968333 - 2147483648LL);
    EXPECT_EQ(+result.windows[1].window.end, 1025834 - 2147483648LL);
}

CalculateWarpInfoParam GoodRequest() {
    return PipelineRequest(0, 0);
}

TEST_F(Stream, ACameraMissingFromTheDeviceListFailsTheFrameAndWritesNothing) {
    ASSERT_EQ(Start(), RC_Success);
    CalculateWarpInfoParam request = GoodRequest();
    // Index 5 at position 0 gives key 5, which the started stream does not know.
    request.cameraIndex = 5;
    CalculateWarpInfoResult result;
    std::memset(&result, 0xAB, sizeof(result));
    seams::LogCapture capture;
    EXPECT_EQ(CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result)),
              RC_Error);
    EXPECT_EQ(
        capture.Texts(kLogError),
        std::vector<std::string>{"cameraPos[0] sensorId[5] camKey[5] not find cameraSensorParam"});
    const auto* bytes = reinterpret_cast<const uint8_t*>(&result);
    // Checks the entire result, so a frame that fails may not leave even a partly filled answer
    // for the caller.
    for (size_t i = 0; i < sizeof(result); ++i) {
        ASSERT_EQ(bytes[i], 0xAB) << i;
    }
    // Repeating the bad frame shows that the first failure did not register the camera. The good
    // frame after it shows that the stream stays usable.
    EXPECT_EQ(CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result)),
              RC_Error);
    request.cameraIndex = 0;
    ASSERT_EQ(CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result)),
              RC_Success);
    // The first accepted frame of a stream with a delay of 10 is still filling that delay, yet it
    // already succeeds and fills its result.
    EXPECT_EQ(+result.isDelayFilling, 1);
    EXPECT_EQ(+result.cornerListFlag, 1);
    EXPECT_EQ(+result.eisSrcHeight, 1080);
}

// The function a line of `lines` ("[function] text") that starts with `text` is written in.
std::string FunctionOf(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        const size_t close = line.find("] ");
        if (close != std::string::npos && line.compare(close + 2, text.size(), text) == 0) {
            return line.substr(1, close - 1);
        }
    }
    return "(no such line)";
}

// The lines of the start's and of a frame's steps name the entry point, whichever helper writes
// them.
TEST_F(Stream, StepLinesNameTheirEntryPoint) {
    device.algoPath = AlgoFileWith("<fovcFlag>0</fovcFlag>", "<fovcFlag>1</fovcFlag>");
    seams::SetProperty(kWorkflowSwitchProperty, "1");
    seams::SetProperty(kPmuSwitchProperty, "1");
    // The switches are read from the properties at this call, so setting a property alone would
    // not turn the log lines on.
    ReadApiSwitches();
    seams::LogCapture capture;
    // Both return codes are kept and asserted after the properties are cleared. An ASSERT placed
    // here would leave the test early with the switches still on for the tests that follow.
    const uint32_t started = Start();
    CalculateWarpInfoParam request = GoodRequest();
    CalculateWarpInfoResult result{};
    const uint32_t frame =
        CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result));
    seams::ClearAllProperties();
    // Read again after clearing, so the cached switches return to their defaults as well.
    ReadApiSwitches();
    ASSERT_EQ(started, RC_Success);
    ASSERT_EQ(frame, RC_Success);
    const auto debug = capture.Named(eis::platform::kLogDebug);
    for (const char* text : {"Param delayNum: ", "LDCPath_name: ", "gyroType: ", "curCamPos: ",
                             "calStepRec: ", "isOrbOpen: "}) {
        EXPECT_EQ(FunctionOf(debug, text), "StartAlgo") << text;
    }
    for (const char* text :
         {"ErsFlag:", "curFocalLength: ", "sensorId: ", "frameId: ", "frameTime_us: ",
          "handle delayNum: ", "streamType: [", "ResultIndex "}) {
        EXPECT_EQ(FunctionOf(debug, text), "CalculateWarpInfo") << text;
    }
    // The loop checks matching lines only and would pass with none at all, so this flag demands at
    // least one.
    bool processTimed = false;
    for (const std::string& line : capture.Named(eis::platform::kLogInfo)) {
        if (line.find(" process cost:") != std::string::npos) {
            processTimed = true;
            EXPECT_EQ(line.rfind("[CalculateWarpInfo] [ALGOTIME]", 0), 0u) << line;
        }
    }
    EXPECT_TRUE(processTimed);
}

// `edit` is a plain function pointer, so the lambdas in the table must not capture anything.
// `line` is the start of the expected message, and `name` becomes part of the gtest name and so
// has to be unique and alphanumeric.
struct ValueCase {
    const char* name;
    void (*edit)(CalculateWarpInfoParam&);
    const char* line;
};

// Combines the started-stream fixture with table parameters. Each case runs on its own handle, so
// no bad value can affect another case.
class RequestValues : public Stream, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(RequestValues, NonFiniteOrOutOfRangeValuesAreRefusedByName) {
    ASSERT_EQ(Start(), RC_Success);
    CalculateWarpInfoParam request = GoodRequest();
    GetParam().edit(request);
    CalculateWarpInfoResult result{};
    seams::LogCapture capture;
    EXPECT_EQ(CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result)),
              RC_InvalidArgument);
    const auto lines = capture.Texts(kLogError);
    // The first line names the refused field and the second is the summary for the whole check. A
    // third line would mean that checking went on after the first bad value or that the frame was
    // processed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(GetParam().line, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "CheckCalculateWarpInfoParam failed, ret[RC_InvalidArgument]");
}

// NaN compares false with any bound, so a check written as "below minimum or above maximum" would
// let it through. That is why it needs cases of its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The messages are matched by prefix because the digits depend on float rounding: 3e9f is exactly
// 3000000000, but -1e12f is not exact, so that case stops after the minus sign. 3000000000 is
// above the 32-bit limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestValues,
    ::testing::Values(
        ValueCase{"nanExposure", [](CalculateWarpInfoParam& p) { p.exposureTime = kNaN; },
                  "exposureTime[nan]"},
        ValueCase{"hugeExposure", [](CalculateWarpInfoParam& p) { p.exposureTime = 3e9f; },
                  "exposureTime[3000000000"},
        // 3e6 ms is 3e9 us: the readout's microseconds do not fit.
        ValueCase{"readoutBeyondInt",
                  [](CalculateWarpInfoParam& p) { p.rollingShutterTime = 3e6f; },
                  "rollingShutterTime[3000000000"},
        ValueCase{"infiniteCrop", [](CalculateWarpInfoParam& p) { p.cropInfo.eis.dstWidth = kInf; },
                  "EIS.dstWidth[inf]"},
        ValueCase{"nanZoom", [](CalculateWarpInfoParam& p) { p.zoomInfo.cur = kNaN; },
                  "ZoomInfoParam.cur[nan]"},
        ValueCase{"negativeHugeIsp",
                  [](CalculateWarpInfoParam& p) { p.cropInfo.isp.srcWidth = -1e12f; },
                  "ISP.srcWidth[-"}),
    [](const auto& info) { return std::string(info.param.name); });

// A crop width or height below one pixel (tiny, denormal, zero, negative) is refused by name
// before any zoom factor or row time is derived from it; the stream goes on with the next frame.
TEST_F(Stream, CropSizesBelowOnePixelAreRefusedByName) {
    ASSERT_EQ(Start(), RC_Success);
    const float denormal = std::numeric_limits<float>::denorm_min();
    const std::pair<float, const char*> values[] = {{1e-30f, "1e-30"},
                                                    {denormal, "1.4013e-45"},
                                                    {-denormal, "-1.4013e-45"},
                                                    {0.0f, "0"},
                                                    {-1.0f, "-1"},
                                                    {0.5f, "0.5"}};
    // Setters, not references: the packed record's fields may sit at odd addresses.
    const std::pair<const char*, void (*)(CalculateWarpInfoParam&, float)> fields[] = {
        {"ISP.srcWidth", [](CalculateWarpInfoParam& p, float v) { p.cropInfo.isp.srcWidth = v; }},
        {"ISP.dstHeight", [](CalculateWarpInfoParam& p, float v) { p.cropInfo.isp.dstHeight = v; }},
        {"Sensor.srcHeight",
         [](CalculateWarpInfoParam& p, float v) { p.cropInfo.sensor.srcHeight = v; }},
        {"EIS.srcWidth", [](CalculateWarpInfoParam& p, float v) { p.cropInfo.eis.srcWidth = v; }},
        {"EIS.dstWidth", [](CalculateWarpInfoParam& p, float v) { p.cropInfo.eis.dstWidth = v; }},
    };
    for (const auto& [name, set] : fields) {
        for (const auto& [value, shown] : values) {
            SCOPED_TRACE(std::string(name) + " = " + shown);
            CalculateWarpInfoParam request = GoodRequest();
            set(request, value);
            CalculateWarpInfoResult result{};
            seams::LogCapture capture;
            EXPECT_EQ(CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result)),
                      RC_InvalidArgument);
            EXPECT_EQ(capture.Texts(kLogError),
                      (std::vector<std::string>{
                          std::string(name) + "[" + shown + "] is not a crop size of at least 1 px",
                          "CheckCalculateWarpInfoParam failed, ret[RC_InvalidArgument]"}));
        }
    }
    CalculateWarpInfoParam request = GoodRequest();
    CalculateWarpInfoResult result{};
    EXPECT_EQ(CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result)),
              RC_Success);
}

TEST(FrameKeys, FpsTypeAndResolutionKey) {
    struct KeyCase {
        uint8_t dynamicFps;
        int32_t frameRate;
        int32_t resolutionType;
        int32_t fpsType;
        int32_t resolutionKey;
    };
    // Bit 0 alone says dynamic ({3, 60} and {2, 60}), as for every tuning selection.
    const KeyCase cases[] = {{0, 30, 0, 1, 0},   {0, 60, 9, 2, 9}, {0, 24, 10, -1, -1},
                             {1, 24, -2, 3, -1}, {3, 60, 2, 3, 2}, {2, 60, 2, 2, 2}};
    for (const KeyCase& c : cases) {
        CalculateWarpInfoParam request{};
        request.isDynamicFps = c.dynamicFps;
        request.frameRate = c.frameRate;
        request.cameraPosition = 1;
        request.cameraIndex = 2;
        const FrameKeys keys = ComputeFrameKeys(request, c.resolutionType);
        EXPECT_EQ(keys.fpsType, c.fpsType) << c.frameRate;
        EXPECT_EQ(keys.resolutionKey, c.resolutionKey) << c.resolutionType;
        EXPECT_EQ(keys.camKey, 0x10002);
    }
}

// Feature frames become samples only for cameras other than index 4 and exposures from the
// reduce threshold on; each point pairs the third and fourth arrays with the first and second.
TEST(FeatureSamples, FollowCameraExposureAndFrameCount) {
    // The first frame stays all zero and so has no points. It must still produce a sample, which
    // keeps samples and frames at the same index.
    std::vector<FeatureFrame> frames(2);
    std::memset(frames.data(), 0, frames.size() * sizeof(FeatureFrame));
    frames[1].pointCount = 2;
    // Only the second point gets values, a different one per array, so a swapped array or a wrong
    // point index shows up in the checks.
    frames[1].coordA[1] = 1.0f;
    frames[1].coordB[1] = 2.0f;
    frames[1].coordC[1] = 3.0f;
    frames[1].coordD[1] = 4.0f;
    struct FeatureCase {
        int32_t cameraIndex;
        float exposure;
        int64_t frameCount;
        size_t samples;
    };
    // The rows change one condition at a time: accepted, camera 4, exposure one below the
    // threshold, and no frames although the pointer is set.
    const FeatureCase cases[] = {
        {0, 80000.0f, 2, 2}, {4, 80000.0f, 2, 0}, {0, 79999.0f, 2, 0}, {0, 90000.0f, 0, 0}};
    const FrameTuning tuning;  // expoThreshDisReduce 80000
    for (const FeatureCase& c : cases) {
        CalculateWarpInfoParam request = GoodRequest();
        request.timeStamp = 7000123;
        request.cameraIndex = c.cameraIndex;
        request.exposureTime = c.exposure;
        request.featurePack.frames = frames.data();
        request.featurePack.frameCount = c.frameCount;
        FrameSamples samples;
        BuildFeatureSamples(request, tuning, samples);
        ASSERT_EQ(samples.feature.size(), c.samples) << c.cameraIndex << " " << c.exposure;
        if (c.samples == 0) {
            continue;
        }
        EXPECT_TRUE(samples.feature[0].featurePoints.empty());
        const FeatureDataInfo& sample = samples.feature[1];
        // The request's 7000123 is divided by 1000 and the remainder of 123 is dropped.
        EXPECT_EQ(sample.timeStamp, 7000);
        EXPECT_EQ(sample.timeLevel, 2);
        ASSERT_EQ(sample.featurePoints.size(), 2u);
        const FeaturePointRecord& point = sample.featurePoints[1];
        EXPECT_EQ(point.preX, 3.0);
        EXPECT_EQ(point.preY, 4.0);
        EXPECT_EQ(point.preW, 0.0);
        EXPECT_EQ(point.curX, 1.0);
        EXPECT_EQ(point.curY, 2.0);
    }
}

TEST(OisAdvice, ModeAndFeatureEvaluationFromTheServeOnThreshold) {
    struct AdviceCase {
        int32_t expoThresh, exposure, mode;
        uint8_t evaOrbEnable;
    };
    // A threshold of -1 switches the exposure decision off: mode 0 with feature evaluation on,
    // whatever the exposure. With 5000, an exposure of 4999 gives mode 1 without evaluation, and
    // 5000 itself already counts as reaching the threshold.
    const AdviceCase cases[] = {{-1, 0, 0, 1},
                                {-1, 90000, 0, 1},
                                {5000, 4999, 1, 0},
                                {5000, 5000, 2, 1},
                                {5000, 20000, 2, 1}};
    for (const AdviceCase& c : cases) {
        const OisAdvice advice = AdviseOisMode(c.expoThresh, c.exposure);
        EXPECT_EQ(advice.oisModeByEis, c.mode) << c.expoThresh << " " << c.exposure;
        EXPECT_EQ(advice.evaOrbEnable, c.evaOrbEnable) << c.expoThresh << " " << c.exposure;
    }
}

}  // namespace
