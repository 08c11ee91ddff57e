// A request whose every counted pack is full to its bound, and the switches that make the
// request check print every element: the fixture of the check's tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "api/CountBounds.h"
#include "api/WarpInfoParamCheck.h"
#include "common/base/Switches.h"
#include "eis_novar.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

class EveryPrintingSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        g_apiSwitch.workflowOpen.store(true);
        g_switch.log.dataCheck.store(true);
    }
    void TearDown() override {
        g_apiSwitch.workflowOpen.store(false);
        g_switch.log.dataCheck.store(false);
    }
};

// Runs the request check and expects it to pass (`line` null) or to refuse the request with
// RC_InvalidArgument and exactly the error line `line`; with `nothingPrinted` a refusal must also
// come before any debug line.
inline void ExpectCheckOutcome(const CalculateWarpInfoParam& request, const char* line,
                               bool nothingPrinted) {
    eis::platform::testing::LogCapture capture;
    const RetCode ret = CheckCalculateWarpInfoParam(&request);
    const auto errors = capture.Texts(eis::platform::kLogError);
    if (line == nullptr) {
        EXPECT_EQ(ret, RC_Success);
        EXPECT_TRUE(errors.empty());
        return;
    }
    EXPECT_EQ(ret, RC_InvalidArgument);
    EXPECT_EQ(errors, std::vector<std::string>{line});
    if (nothingPrinted) {
        EXPECT_TRUE(capture.Texts(eis::platform::kLogDebug).empty());
    }
}

// A request whose every counted pack is full to its bound.
struct FullRequest {
    std::vector<GyroData> gyro = std::vector<GyroData>(kMaxGyroSamples);
    std::vector<OISData_Interf> ois = std::vector<OISData_Interf>(kMaxOisSamples);
    std::vector<IfovcData> ifovc = std::vector<IfovcData>(kMaxIfovcSamples);
    std::vector<SatMatrix> sat = std::vector<SatMatrix>(kMaxSatSamples);
    std::vector<FeatureFrame> features = std::vector<FeatureFrame>(kMaxFeatureFrames);
    CalculateWarpInfoParam param{};

    FullRequest() {
        param.gyroPack = GyroPack{1, gyro.data(), sizeof(GyroData), gyro.size(), 3, {}};
        param.oisPack =
            OisPack{1, ois.data(), sizeof(OISData_Interf), ois.size(), 0, 0, 0, 0, 3, {}};
        param.ifovcDataPack =
            IfovcDataPack{1, ifovc.data(), sizeof(IfovcData), ifovc.size(), 3, {}};
        param.satDataPack = SatDataPack{1, 0, sat.data(), sizeof(SatMatrix), sat.size(), 3, {}};
        param.featurePack.frames = features.data();
        param.featurePack.frameCount = static_cast<int64_t>(features.size());
    }
};
