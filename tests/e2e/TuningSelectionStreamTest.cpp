// A stream recalls the last frame's tuning selection while the frame's keys stay the same: its
// results are bit for bit those of a stream that selects afresh on every frame (the workflow
// switch on, which shows every selection), also when the keys change from frame to frame, and
// the switch still gets every selection's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/base/Switches.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/e2e/SyntheticStream.h"

namespace {

using eis::platform::testing::ClearProperty;
using eis::platform::testing::LogCapture;
using eis::platform::testing::SetProperty;

constexpr int kFrames = 90;

struct SelectionRun {
    std::string digest;  // of every result record
    long afLines = 0;    // selection lines of the AF lookup
};

// A gyro offset of its own for 60 fps at this stream's resolution.
const std::pair<std::string, std::string> k60FpsRecord = {
    R"(<EIS camera_index="0" gyro_sensor="0" sensor_mode="0" resolution="2" fps="2")",
    R"(<EIS camera_index="0" gyro_sensor="0" sensor_mode="0" resolution="-1" fps="2")"};

// keysChange: 60 fps for frames 20 to 39 and 60 to 79 (another EIS record), sensor mode 1 for
// every other run of seven frames (another OIS record).
SelectionRun RunStream(bool workflowSwitch, bool keysChange) {
    LogCapture capture;
    if (workflowSwitch) {
        SetProperty(kWorkflowSwitchProperty, "1");
    }
    StreamSetup setup;
    setup.oisFlag = 1;
    setup.pqEdits = {k60FpsRecord};
    setup.amendRequest = [keysChange](CalculateWarpInfoParam& request) {
        if (keysChange) {
            request.frameRate = (request.index / 20) % 2 == 1 ? 60 : 30;
            request.camSensorMode = (request.index / 7) % 2;
        }
    };
    SelectionRun run;
    {
        SyntheticStream stream(setup);
        run.digest = DigestOfStream(stream, kFrames);
    }
    ClearProperty(kWorkflowSwitchProperty);
    const auto lines = capture.Named(eis::platform::kLogDebug);
    run.afLines = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("[UpdateAFParams] param_pq.xml cameraIndex[", 0) == 0;
    });
    return run;
}

TEST(TuningSelectionStream, RecalledSelectionsGiveTheResultsOfFreshOnes) {
    const SelectionRun fresh = RunStream(/*workflowSwitch=*/true, /*keysChange=*/true);
    EXPECT_EQ(fresh.afLines, kFrames) << "one AF selection line per frame while the switch is on";
    const SelectionRun recalled = RunStream(false, true);
    EXPECT_EQ(recalled.digest, fresh.digest);
    EXPECT_EQ(recalled.afLines, 0);
    // The changing keys do select other records: a stream that keeps them gives other results.
    EXPECT_NE(RunStream(false, false).digest, fresh.digest);
}

}  // namespace
