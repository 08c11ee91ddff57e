// A stream recalls the last frame's tuning selection while the frame's keys stay the same: its
// results are bit for bit those of a stream that selects afresh on every frame (the workflow
// switch on, which shows every selection), also when the keys change from frame to frame, and
// the switch still gets every selection's lines. The sample windows' offsets likewise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/base/Switches.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/e2e/SyntheticStream.h"
#include "tests/support/Digest.h"

namespace {

using eis::platform::testing::ClearProperty;
using eis::platform::testing::LogCapture;
using eis::platform::testing::SetProperty;

constexpr int kFrames = 90;

struct SelectionRun {
    std::string digest;  // of everything the stream returned
    long lines = 0;      // debug lines that start with the run's prefix
};

// `run` (which gives the digest) with the workflow switch on or off, and its lines.
SelectionRun Observe(bool workflowSwitch, const std::string& prefix,
                     const std::function<std::string()>& run) {
    LogCapture capture;
    if (workflowSwitch) {
        SetProperty(kWorkflowSwitchProperty, "1");
    }
    SelectionRun observed;
    observed.digest = run();
    ClearProperty(kWorkflowSwitchProperty);
    const auto lines = capture.Named(eis::platform::kLogDebug);
    observed.lines = std::count_if(lines.begin(), lines.end(), [&prefix](const std::string& line) {
        return line.rfind(prefix, 0) == 0;
    });
    return observed;
}

// A gyro offset of its own for 60 fps at this stream's resolution.
const std::pair<std::string, std::string> k60FpsRecord = {
    R"(<EIS camera_index="0" gyro_sensor="0" sensor_mode="0" resolution="2" fps="2")",
    R"(<EIS camera_index="0" gyro_sensor="0" sensor_mode="0" resolution="-1" fps="2")"};

// keysChange: 60 fps for frames 20 to 39 and 60 to 79 (another EIS record), sensor mode 1 for
// every other run of seven frames (another OIS record).
SelectionRun RunFrameSelections(bool workflowSwitch, bool keysChange) {
    StreamSetup setup;
    setup.oisFlag = 1;
    setup.pqEdits = {k60FpsRecord};
    setup.amendRequest = [keysChange](CalculateWarpInfoParam& request) {
        if (keysChange) {
            request.frameRate = (request.index / 20) % 2 == 1 ? 60 : 30;
            request.camSensorMode = (request.index / 7) % 2;
        }
    };
    return Observe(workflowSwitch, "[UpdateAFParams] param_pq.xml cameraIndex[", [&setup] {
        SyntheticStream stream(setup);
        return DigestOfStream(stream, kFrames);
    });
}

TEST(TuningSelectionStream, RecalledSelectionsGiveTheResultsOfFreshOnes) {
    const SelectionRun fresh = RunFrameSelections(/*workflowSwitch=*/true, /*keysChange=*/true);
    EXPECT_EQ(fresh.lines, kFrames) << "one AF selection line per frame while the switch is on";
    const SelectionRun recalled = RunFrameSelections(false, true);
    EXPECT_EQ(recalled.digest, fresh.digest);
    EXPECT_EQ(recalled.lines, 0);
    // The changing keys do select other records: a stream that keeps them gives other results.
    EXPECT_NE(RunFrameSelections(false, false).digest, fresh.digest);
}

// Every frame's sample windows of a started stream whose readout time (the window lookups' one
// input from the frame) steps by `readoutStep` every five frames.
std::string DigestOfWindows(int32_t readoutStep) {
    StreamSetup setup;
    setup.oisFlag = 1;
    SyntheticStream stream(setup);
    EXPECT_EQ(stream.Create(), RC_Success);
    EXPECT_EQ(stream.Start(), RC_Success);
    eis::test::Digest digest;
    for (int k = 0; k < kFrames; ++k) {
        GetTimeIntervalParam param{};
        param.sofFrame = SyntheticStream::FrameStartUs(k);
        param.frameTime = static_cast<int32_t>(kFramePeriodUs);
        param.exposureTime = kExposureUs;
        param.rollingShutterTime = kReadoutUs + readoutStep * ((k / 5) % 3);
        GetTimeIntervalResult windows{};
        EXPECT_EQ(GetTimeInterval(stream.Handle(), &param, sizeof param, &windows, sizeof windows),
                  RC_Success);
        digest.Add(windows);
    }
    EXPECT_EQ(stream.Stop(), RC_Success);
    return digest.Hex();
}

// The window lookups take the wildcard record of every section.
TEST(TuningSelectionStream, RecalledWindowOffsetsGiveTheWindowsOfFreshOnes) {
    const std::string windowLine = "[UpdateEISParams] param_pq.xml cameraIndex[-1] gyroSensor[-1]";
    const auto windows = [](int32_t readoutStep) {
        return [readoutStep] { return DigestOfWindows(readoutStep); };
    };
    const SelectionRun fresh = Observe(/*workflowSwitch=*/true, windowLine, windows(400));
    EXPECT_EQ(fresh.lines, kFrames) << "one window selection line per frame while the switch is on";
    const SelectionRun recalled = Observe(false, windowLine, windows(400));
    EXPECT_EQ(recalled.digest, fresh.digest);
    EXPECT_EQ(recalled.lines, 0);
    // The readout does reach the windows: a recall of the whole window input would have shown.
    EXPECT_NE(DigestOfWindows(0), fresh.digest);
}

}  // namespace
