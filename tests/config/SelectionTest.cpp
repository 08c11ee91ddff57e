// Selection of the records that fit a request, the defaults when nothing fits, the resolution
// override and the timing correction of cropped resolutions, and the key helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/ConfigParse.h"
#include "config/ConfigTestSupport.h"
#include "config/KeyedParams.h"
#include "config/ParamSelection.h"
#include "config/SelectionKeys.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using config_test::RecordingAllocator;
using config_test::TuningPath;
using config_test::WorkflowLines;
using eis::platform::kLogDebug;
using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// These tests check how a request is matched to a stored record, and how timing values are then
// corrected for cropped resolutions. Most cases fill a PQXMLConfig by hand with InsertParams, call
// an Update function and compare the copied record; the last one parses a tuning file first. The
// conversion record returned here is shared by the correction tests. Its size of 1920 x 1080
// against a default of 2400 x 1352 gives the ratio 1080 * (2400 / 1920) / 1352 = 0.99852, which
// scales the 20 readout to 19.9704 and moves offsets by half the difference times 1000, about
// 14.793.
Config::CaliConversionInfo WorkedExample() {
    return Config::CaliConversionInfo{1920.0f, 1080.0f, 20.0f, 2400.0f, 1352.0f, 2};
}

// Matches a whole line at any position, so a test can look for its own line without fixing the
// number or order of the others.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line) {
            return true;
        }
    }
    return false;
}

// The only stored entry is for camera 0, so a request for camera 7 matches neither its own key nor
// a fallback entry. That still returns RC_Success: callers can't tell from the code that they got
// defaults, only from the debug line.
TEST(Selection, NoEntryAndNoFallbackCopiesTheDefaults) {
    Config::PQXMLConfig config;
    Config::AFAttributes keys;
    keys.cameraIndex.value = 0;
    Config::AFParams entry;
    entry.maxFactor.value = 0.5f;
    Config::InsertParams(config.af, keys, entry);

    Config::AFParams out;
    // Stale contents in the output, name included, show that the whole record is overwritten and
    // not just the values that differ.
    out.minLensPosCode = {"stale", 1.0f};
    out.maxFactor.value = 9.0f;
    // Debug lines are written only while this object lives, so it must exist before the call whose
    // lines are checked.
    WorkflowLines on;
    LogCapture capture;
    EXPECT_EQ(Config::UpdateAFParams(config, 7, out), RC_Success);
    EXPECT_STREQ(out.minLensPosCode.name, "minLensPosCode");
    EXPECT_EQ(out.minLensPosCode.value, 234.0f);
    EXPECT_EQ(out.maxLensPosCode.value, 897.0f);
    EXPECT_EQ(out.maxFactor.value, 0.1f);
    // Named keeps the function name in front of each text, which is why the expected lines start
    // with it in brackets.
    const std::vector<std::string> lines = capture.Named(kLogDebug);
    EXPECT_TRUE(
        Contains(lines, "[UpdateAFParams] UpdateAFParams fail! cameraIndex[7] use default params"));
    EXPECT_TRUE(Contains(lines, "[UpdateAFParams] param_pq.xml cameraIndex[7]"));

    // The same output record is used again, so 0.5 also shows that a match replaces the defaults
    // copied before.
    EXPECT_EQ(Config::UpdateAFParams(config, 0, out), RC_Success);
    EXPECT_EQ(out.maxFactor.value, 0.5f);
}

// Holds two EIS entries that differ only in the resolution key: resolution 2 with offset 1000, and
// the default keys with offset 5000. The offset that comes back therefore tells which entry was
// chosen, and any amount above 1000 is the correction.
class EISSelection : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::EISAttributes cropped;
        cropped.resolution.value = 2;
        Config::InsertParams(config.eis, cropped, WithOffset(1000.0f));
        Config::InsertParams(config.eis, Config::EISAttributes(), WithOffset(5000.0f));
    }
    static Config::EISParams WithOffset(float offset) {
        Config::EISParams params;
        params.gyroOffsetLower.value = offset;
        // The upper bound is one higher than the lower, so swapped bounds or a correction applied
        // to just one of them would show.
        params.gyroOffsetUpper.value = offset + 1.0f;
        return params;
    }
    // Leaves every key but the resolution at -1. The conversion record is passed by reference
    // because the lookup may update its rolling shutter time, which the tests read afterwards.
    Config::EISParams Select(int32_t resolutionType, Config::CaliConversionInfo& info) {
        Config::EISParams out;
        EXPECT_EQ(Config::UpdateEISParams(config, -1, -1, -1, resolutionType, -1, -1, info, out),
                  RC_Success);
        return out;
    }
    Config::PQXMLConfig config;
};

// Type 4 takes the entry of resolution 2 but leaves offsets and readout alone. The debug line
// still names the requested resolution 4, not the 2 used for the lookup.
TEST_F(EISSelection, OverrideWithoutCorrectionForType4) {
    Config::CaliConversionInfo info = WorkedExample();
    WorkflowLines on;
    LogCapture capture;
    const Config::EISParams out = Select(4, info);
    EXPECT_EQ(out.gyroOffsetLower.value, 1000.0f);
    EXPECT_EQ(out.gyroOffsetUpper.value, 1001.0f);
    EXPECT_EQ(info.rollingShutterTime, 20.0f);
    EXPECT_TRUE(Contains(capture.Texts(kLogDebug),
                         "param_pq.xml cameraIndex[-1] gyroSensor[-1] sensorMode[-1] "
                         "resolution[4] fps[-1] cameraScene[-1]"));
}

// Type 3 takes the same entry and corrects it. Half the readout goes from 10 to 9.98521, and the
// difference of 0.01479 times 1000 is added to both bounds, so 1000 becomes about 1014.793 and the
// bounds stay 1 apart.
TEST_F(EISSelection, OverrideWithCorrectionForType3) {
    Config::CaliConversionInfo info = WorkedExample();
    const Config::EISParams out = Select(3, info);
    EXPECT_NEAR(out.gyroOffsetLower.value, 1014.7927f, 2e-3);
    EXPECT_NEAR(out.gyroOffsetUpper.value, 1015.7927f, 2e-3);
    EXPECT_NEAR(info.rollingShutterTime, 19.97042f, 1e-4);
}

// Types 1 and 6 are outside the override, and with no entry of their own they end up at the
// default keys. The unchanged readout shows that no correction ran for either call.
TEST_F(EISSelection, OtherTypesUseTheirOwnKey) {
    Config::CaliConversionInfo info = WorkedExample();
    EXPECT_EQ(Select(6, info).gyroOffsetLower.value, 5000.0f);
    EXPECT_EQ(Select(1, info).gyroOffsetLower.value, 5000.0f);
    EXPECT_EQ(info.rollingShutterTime, 20.0f);
}

TEST_F(EISSelection, ZeroCurrentWidthUsesTheDefaultWidth) {
    Config::CaliConversionInfo info = WorkedExample();
    info.curWidth = 0.0f;
    LogCapture capture;
    const Config::EISParams out = Select(5, info);
    EXPECT_EQ(capture.Texts(kLogError),
              std::vector<std::string>{"Error: Divide Zero! Instead of 2400"});
    const float ratio = 1080.0f / 1352.0f;
    EXPECT_NEAR(out.gyroOffsetLower.value, 1000.0f + (10.0f - ratio * 10.0f) * 1000.0f, 0.05);
    EXPECT_NEAR(info.rollingShutterTime, ratio * 20.0f, 1e-4);
    // The replacement width is used for the calculation only and is not written back to the
    // caller's record.
    EXPECT_EQ(info.curWidth, 0.0f);
}

// The OIS lookup follows the same resolution rule; only its offset time is corrected and the
// caller's conversion record stays as it was.
TEST(OISSelection, OverrideForTypes2To5AndCorrectionFor3And5) {
    Config::PQXMLConfig config;
    Config::OISSensorAttributes cropped;
    cropped.resolution.value = 2;
    Config::OISSensorParams croppedEntry;
    croppedEntry.offsetTime.value = 1.0f;
    Config::InsertParams(config.oisSensor, cropped, croppedEntry);
    Config::OISSensorParams otherEntry;
    otherEntry.offsetTime.value = 5.0f;
    Config::InsertParams(config.oisSensor, Config::OISSensorAttributes(), otherEntry);

    struct Case {
        int32_t resolutionType;
        float offsetTime;
    };
    // The shift worked out for the shared example. Types 2 to 5 must pick the entry with offset 1,
    // only 3 and 5 add the shift, and type 6 takes the default keys with offset 5.
    const float shift = 14.7927f;
    for (const Case& c : {Case{2, 1.0f}, Case{3, 1.0f + shift}, Case{4, 1.0f},
                          Case{5, 1.0f + shift}, Case{6, 5.0f}}) {
        // A new const record for each case, so no case can depend on what an earlier one did.
        const Config::CaliConversionInfo info = WorkedExample();
        Config::OISSensorParams out;
        EXPECT_EQ(
            Config::UpdateOISSensorParams(config, -1, -1, -1, -1, -1, c.resolutionType, info, out),
            RC_Success);
        EXPECT_NEAR(out.offsetTime.value, c.offsetTime, 1e-3) << c.resolutionType;
        EXPECT_EQ(info.rollingShutterTime, 20.0f);
    }
}

// Calls the conversions directly, without a lookup, on records with their built-in defaults: 3000
// for both EIS offsets and 0.0108 for the OIS offset time. The focal length is not a timing value
// and must keep its default.
TEST(CaliConversion, WorkedExample) {
    Config::CaliConversionInfo info = WorkedExample();
    Config::EISParams eis;
    Config::CaliEISParamsConversion(info, eis);
    // Exact: with the half readout computed as a separate product and difference instead of one
    // fused multiply-subtract, the offsets come out one float step lower (3014.79248).
    EXPECT_EQ(eis.gyroOffsetLower.value, 3014.7927f);
    EXPECT_EQ(eis.gyroOffsetUpper.value, 3014.7927f);
    EXPECT_EQ(eis.focalLengthLower.value, 0.7375f);
    EXPECT_NEAR(info.rollingShutterTime, 19.97042f, 1e-4);

    // The EIS conversion has already shortened the readout in the first record, so the OIS check
    // needs a new one to start from 20 again.
    const Config::CaliConversionInfo unchanged = WorkedExample();
    Config::OISSensorParams ois;
    Config::CaliOISParamsConversion(unchanged, ois);
    EXPECT_NEAR(ois.offsetTime.value, 0.0108f + 14.7927f, 2e-3);
    EXPECT_EQ(unchanged.rollingShutterTime, 20.0f);
}

// Scaling 1200 up to 2400 doubles the height of 676 to exactly 1352, so the ratio is 1. The
// correction then adds zero and the readout stays 33, which makes exact comparison possible.
TEST(CaliConversion, EqualAspectRatiosChangeNothing) {
    Config::CaliConversionInfo info{1200.0f, 676.0f, 33.0f, 2400.0f, 1352.0f, 2};
    Config::EISParams eis;
    Config::CaliEISParamsConversion(info, eis);
    EXPECT_EQ(eis.gyroOffsetLower.value, 3000.0f);
    EXPECT_EQ(eis.gyroOffsetUpper.value, 3000.0f);
    EXPECT_EQ(info.rollingShutterTime, 33.0f);
}

// A tuning file with a zero default size must not turn the offsets into infinities.
TEST(CaliConversion, UnusableDefaultSizeSkipsTheCorrection) {
    // The record is copied for each round because the EIS conversion may change it. In the first
    // case the zero width would be replaced by a default that is zero too, the second has no
    // default height to divide by, and the third covers NaN, which a plain comparison with zero
    // would let through.
    for (Config::CaliConversionInfo info :
         {Config::CaliConversionInfo{0.0f, 1080.0f, 20.0f, 0.0f, 1352.0f, 2},
          Config::CaliConversionInfo{1920.0f, 1080.0f, 20.0f, 2400.0f, 0.0f, 2},
          Config::CaliConversionInfo{NAN, 1080.0f, 20.0f, NAN, 1352.0f, 2}}) {
        LogCapture capture;
        Config::EISParams eis;
        Config::CaliEISParamsConversion(info, eis);
        Config::OISSensorParams ois;
        Config::CaliOISParamsConversion(info, ois);
        EXPECT_EQ(eis.gyroOffsetLower.value, 3000.0f);
        EXPECT_EQ(ois.offsetTime.value, 0.0108f);
        EXPECT_EQ(info.rollingShutterTime, 20.0f);
        EXPECT_FALSE(capture.Texts(kLogError).empty());
    }
}

// Flags 1 and 3 give type 3 whatever the frame rate. With flags 0 and 2 the rate decides: 30 gives
// 1, 60 gives 2, and the other rates tried give -1, the value that fallback entries use as their
// key.
TEST(SelectionKeys, FpsAndResolutionTypes) {
    struct Fps {
        uint8_t flag;
        int32_t fps;
        int32_t expected;
    };
    for (const Fps& c : {Fps{1, 60, 3}, Fps{3, 24, 3}, Fps{0, 30, 1}, Fps{2, 60, 2}, Fps{0, 24, -1},
                         Fps{0, -30, -1}}) {
        // The flag is cast to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(Config::GetFpsType(c.flag, c.fps), c.expected) << int(c.flag) << " " << c.fps;
    }
    // The values 0 and 9 at both ends of the range are passed through, while 10 and negative
    // values down to INT32_MIN become -1.
    for (const auto& [value, expected] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 0}, {9, 9}, {10, -1}, {-1, -1}, {-5, -1}, {INT32_MIN, -1}}) {
        EXPECT_EQ(Config::GetResolutionType(value), expected) << value;
    }
}

// Every selection against the sample tuning file: an exact entry and a fall-back each.
// The sample tuning as it was before its path weights were chosen for smoothing (its 3D entries
// hold the built-in weights, camera 0's with a doubled Z), kept so that the selections stay pinned.
TEST(Selection, SampleTuningFile) {
    Config::PQXMLConfig config;
    Config::ConfigParse reader(config_test::FixturePath("pq_sample_3d_defaults.xml").c_str(),
                               RecordingAllocator());
    ASSERT_EQ(reader.Parse(config), RC_Success);
    // The current and default sizes are equal, so the ratio is 1 and the lookups below return the
    // values of the file unshifted, even for a corrected type such as 3.
    Config::CaliConversionInfo info{2400.0f, 1352.0f, 20.0f, 2400.0f, 1352.0f, 2};

    Config::AFParams af;
    EXPECT_EQ(Config::UpdateAFParams(config, 2, af), RC_Success);
    // The built-in default is 0.1, so 0 can only have come from the file.
    EXPECT_EQ(af.maxFactor.value, 0.0f);
    Config::ExpoParams expo;
    EXPECT_EQ(Config::UpdateExpoParams(config, 65537, expo), RC_Success);
    EXPECT_EQ(expo.expoThreshold.value, 20000.0f);
    Config::OISSensorParams ois;
    EXPECT_EQ(Config::UpdateOISSensorParams(config, 0, 1, 0, 1, 1, 2, info, ois), RC_Success);
    EXPECT_EQ(ois.offsetTime.value, 0.012f);
    // The output still holds 0.012 from the call before, so 0.0108 shows that the built-in default
    // was copied over it.
    EXPECT_EQ(Config::UpdateOISSensorParams(config, 0, 1, 0, 1, 7, 2, info, ois), RC_Success);
    EXPECT_EQ(ois.offsetTime.value, 0.0108f);  // no sensor mode 7, no -1 in that branch
    Config::EISParams eis;
    EXPECT_EQ(Config::UpdateEISParams(config, 0, 0, 0, 3, 2, 0, info, eis), RC_Success);
    EXPECT_EQ(eis.gyroOffsetLower.value, 2600.0f);  // same aspect ratio: no correction
    EXPECT_EQ(Config::UpdateEISParams(config, 65537, 1, 1, 1, 1, 1, info, eis), RC_Success);
    EXPECT_EQ(eis.focalLengthLower.value, 0.81f);
    Config::ScalingModeParams scaling;
    EXPECT_EQ(Config::UpdateScalingModeParams(config, 0, 1, 2, scaling), RC_Success);
    EXPECT_EQ(scaling.scaleMode.value, 1);
    Config::RecedePadFreeParams padFree;
    EXPECT_EQ(Config::UpdateRecedePadFreeParams(config, 2, 1, 4, padFree), RC_Success);
    EXPECT_EQ(padFree.padFreeDecayFactor.value, 0.9f);
    Config::PathSmooth5DParams smooth5D;
    EXPECT_EQ(Config::UpdatePathSmooth5DParams(config, 0, 3, 1, smooth5D), RC_Success);
    EXPECT_EQ(smooth5D.Weight5DPadFree.value, 0.5f);
    Config::PathSmooth3DParams smooth3D;
    EXPECT_EQ(Config::UpdatePathSmooth3DParams(config, 0, 1, 1, smooth3D), RC_Success);
    EXPECT_EQ(smooth3D.wQ2Z3D.value, 40.0f);
    Config::OISServeOnParams serveOn;
    EXPECT_EQ(Config::UpdateOISServeOnParams(config, 9, serveOn), RC_Success);
    EXPECT_EQ(serveOn.expoThresh.value, 8000);
    Config::DisFitParams disFit;
    EXPECT_EQ(Config::UpdateDisFitParams(config, 0, disFit), RC_Success);
    EXPECT_EQ(disFit.posNumClearThresh.value, 10);
    Config::DistortParams distort;
    EXPECT_EQ(Config::UpdateDistortParams(config, 65537, 3, distort), RC_Success);
    EXPECT_EQ(distort.ldcTableName.value, "calibration");
    Config::RecedeStabilizationParams recede;
    EXPECT_EQ(Config::UpdateRecedeStabilizationParams(config, 0, recede), RC_Success);
    EXPECT_EQ(recede.lumaAvgThr.value, 60);
}

}  // namespace
