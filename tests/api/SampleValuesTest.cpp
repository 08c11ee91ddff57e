// Sample values that are NaN, infinite or beyond any physical reading are refused by the request
// check, each with one line naming the pack, the sample and the field; a huge but finite gyro rate
// was integrated into a path that turned the warp of every later frame to NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "api/SampleValueCheck.h"
#include "api/WarpInfoParamCheck.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/api/FullRequest.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

struct ValueCase {
    const char* name;
    std::function<void(FullRequest&)> edit;
    const char* line;  // the one error line, or null when the request passes
};

class SampleValues : public EveryPrintingSwitch, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SampleValues, AreRefusedByName) {
    FullRequest request;
    GetParam().edit(request);
    ExpectCheckOutcome(request.param, GetParam().line, false);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleValues,
    ::testing::Values(ValueCase{"gyroRateNaN", [](FullRequest& r) { r.gyro[3].x = std::nan(""); },
                                "gyroPack data[3].x[nan] is not finite or beyond [1000]"},
                      ValueCase{
                          "gyroRateHugeButFinite", [](FullRequest& r) { r.gyro[999].z = -1000.5; },
                          "gyroPack data[999].z[-1000.500000] is not finite or beyond [1000]"},
                      ValueCase{"gyroRateAtTheBound",
                                [](FullRequest& r) { r.gyro[0].y = -kMaxGyroRate; }, nullptr},
                      // Samples past the count are not the request's and are not looked at.
                      ValueCase{"gyroNaNPastTheCount",
                                [](FullRequest& r) {
                                    r.gyro[10].x = std::nan("");
                                    r.param.gyroPack.dataArrayLen = 10;
                                },
                                nullptr},
                      ValueCase{"oisInfinite", [](FullRequest& r) { r.ois[7].y = INFINITY; },
                                "oisPack data[7].y[inf] is not finite or beyond [1e+06]"},
                      // SAT samples are taken whatever the pack's valid flag says.
                      ValueCase{"satNaNInAnInvalidPack",
                                [](FullRequest& r) {
                                    r.param.satDataPack.isValid = 0;
                                    r.sat[299].T[4] = std::nanf("");
                                },
                                "satDataPack data[299].T[4][nan] is not finite or beyond [1e+06]"},
                      ValueCase{"featureCoordinateNaN",
                                [](FullRequest& r) {
                                    r.features[2].pointCount = 10;
                                    r.features[2].coordC[9] = std::nanf("");
                                },
                                "featurePack data[2].coordC[nan] is not finite or beyond [1e+06]"},
                      ValueCase{"featureNaNPastThePointCount",
                                [](FullRequest& r) {
                                    r.features[2].pointCount = 10;
                                    r.features[2].coordC[10] = std::nanf("");
                                },
                                nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A caller's array of packed feature frames may start at any address: the check reads each
// frame's point count by copy (a reference bound to it was undefined behaviour).
TEST_F(EveryPrintingSwitch, FeatureFramesAtAnOddAddressAreRead) {
    FullRequest request;
    std::vector<uint8_t> bytes(1 + 2 * sizeof(FeatureFrame), 0);
    FeatureFrame frame{};
    frame.pointCount = 3;
    frame.coordB[2] = std::nanf("");
    std::memcpy(bytes.data() + 1 + sizeof(FeatureFrame), &frame, sizeof(frame));
    request.param.featurePack.frames = reinterpret_cast<const FeatureFrame*>(bytes.data() + 1);
    request.param.featurePack.frameCount = 2;
    LogCapture capture;
    EXPECT_EQ(CheckCalculateWarpInfoParam(&request.param), RC_InvalidArgument);
    EXPECT_EQ(capture.Texts(kLogError),
              std::vector<std::string>{
                  "featurePack data[1].coordB[nan] is not finite or beyond [1e+06]"});
}

}  // namespace
