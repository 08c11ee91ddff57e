// Declared counts of the request's sample packs and of the start record's device arrays are
// bounded before any element is read or printed: every switch that prints elements is on here,
// and each array holds exactly as many elements as its bound, so a walk past it is caught.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/CountBounds.h"
#include "api/StartParamCheck.h"
#include "api/WarpInfoParamCheck.h"
#include "common/base/Switches.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/api/FullRequest.h"
#include "tools/SampleDevice.h"

namespace {

using eis::platform::kLogDebug;
using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

struct RequestCase {
    const char* name;
    std::function<void(CalculateWarpInfoParam&)> edit;
    const char* line;  // the one error line, or null when the request passes
};

class RequestCounts : public EveryPrintingSwitch,
                      public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestCounts, AreRefusedBeforeAnythingIsReadOrPrinted) {
    FullRequest request;
    GetParam().edit(request.param);
    ExpectCheckOutcome(request.param, GetParam().line, true);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RequestCounts,
    ::testing::Values(
        RequestCase{"everyPackAtItsBound", [](CalculateWarpInfoParam&) {}, nullptr},
        RequestCase{"gyroOneBeyond", [](CalculateWarpInfoParam& p) { p.gyroPack.dataArrayLen++; },
                    "gyroPack dataArrayLen[1001] outside [0, 1000]"},
        RequestCase{"gyroTwoToThe31",
                    [](CalculateWarpInfoParam& p) { p.gyroPack.dataArrayLen = 1ull << 31; },
                    "gyroPack dataArrayLen[-2147483648] outside [0, 1000]"},
        // Only the low 32 bits are the count: these high bits are no reason to refuse.
        RequestCase{"gyroHighBitsIgnored",
                    [](CalculateWarpInfoParam& p) { p.gyroPack.dataArrayLen = (1ull << 32) | 7; },
                    nullptr},
        RequestCase{"oisNegative",
                    [](CalculateWarpInfoParam& p) { p.oisPack.dataArrayLen = 0xffffffffull; },
                    "oisPack dataArrayLen[-1] outside [0, 1000]"},
        RequestCase{"featureTwoToThe31",
                    [](CalculateWarpInfoParam& p) { p.featurePack.frameCount = 1ll << 31; },
                    "featurePack frameCount[2147483648] outside [0, 300]"},
        RequestCase{"featureNegative",
                    [](CalculateWarpInfoParam& p) { p.featurePack.frameCount = -1; },
                    "featurePack frameCount[-1] outside [0, 300]"},
        RequestCase{"ifovcOneBeyond",
                    [](CalculateWarpInfoParam& p) { p.ifovcDataPack.dataArrayLen++; },
                    "ifovcDataPack dataArrayLen[1001] outside [0, 1000]"},
        // An invalid IFOVC pack is never read, whatever its count.
        RequestCase{"invalidIfovcUnbounded",
                    [](CalculateWarpInfoParam& p) {
                        p.ifovcDataPack.isValid = 0;
                        p.ifovcDataPack.dataArrayLen = 1ull << 31;
                    },
                    nullptr},
        // SAT samples are taken whenever the count is positive, valid or not.
        RequestCase{"invalidSatOneBeyond",
                    [](CalculateWarpInfoParam& p) {
                        p.satDataPack.isValid = 0;
                        p.satDataPack.dataArrayLen++;
                    },
                    "satDataPack dataArrayLen[301] outside [0, 300]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A start record whose every device array holds the bound's number of entries.
struct FullDevice {
    SampleDevice device{EIS_SOURCE_DIR "/tuning"};
    std::vector<CameraSensorConfig> cameras = std::vector<CameraSensorConfig>(kMaxDeviceEntries);
    std::vector<OISSensorConfig> ois = std::vector<OISSensorConfig>(kMaxDeviceEntries);
    std::vector<GyroSensorConfig> gyros = std::vector<GyroSensorConfig>(kMaxDeviceEntries);
    std::vector<AccSensorConfig> accs = std::vector<AccSensorConfig>(kMaxDeviceEntries);
    std::vector<LaserSensorConfig> lasers = std::vector<LaserSensorConfig>(kMaxDeviceEntries);
    EISTNRStartParam param = device.StartParam();

    FullDevice() {
        param.camSensorConfig = cameras.data();
        param.oisSensorConfig = ois.data();
        param.gyroSensorConfig = gyros.data();
        param.accSensorConfig = accs.data();
        param.laserSensorConfig = lasers.data();
        param.camSensorConfigArrayLen = param.oisSensorConfigArrayLen =
            param.gyroSensorConfigArrayLen = param.accSensorConfigArrayLen =
                param.laserSensorConfigArrayLen = kMaxDeviceEntries;
    }
};

TEST_F(EveryPrintingSwitch, DeviceArraysBeyondTheBoundAreRefusedBeforeTheyArePrinted) {
    struct Case {
        std::function<void(EISTNRStartParam&)> edit;
        const char* line;
    } const cases[] = {
        {[](EISTNRStartParam& p) { p.camSensorConfigArrayLen = 65; },
         "camSensorConfigArrayLen[65] above [64]"},
        {[](EISTNRStartParam& p) { p.accSensorConfigArrayLen = 1ull << 63; },
         "accSensorConfigArrayLen[9223372036854775808] above [64]"},
        {[](EISTNRStartParam& p) { p.laserSensorConfigArrayLen = ~0ull; },
         "laserSensorConfigArrayLen[18446744073709551615] above [64]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FullDevice full;
        c.edit(full.param);
        LogCapture capture;
        EXPECT_EQ(CheckStartAlgoParam(&full.param), RC_InvalidArgument);
        EXPECT_EQ(capture.Texts(kLogError), std::vector<std::string>{c.line});
        EXPECT_TRUE(capture.Texts(kLogDebug).empty());
    }
}

TEST_F(EveryPrintingSwitch, DeviceArraysAtTheBoundArePrintedWhole) {
    FullDevice full;
    LogCapture capture;
    EXPECT_EQ(CheckStartAlgoParam(&full.param), RC_Success);
    size_t cameraLines = 0;
    for (const std::string& line : capture.Texts(kLogDebug)) {
        cameraLines += line.rfind("CameraSensorConfig: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(cameraLines, kMaxDeviceEntries);
}

}  // namespace
