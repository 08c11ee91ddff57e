// Assembly of a ring record: objects, control flags, sensor data, crop, margin, timing and the
// per-row samples with their centre values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/FeatureDataProcess.h"
#include "data/GyroDataProcess.h"
#include "data/SatDataProcess.h"
#include "data/SensorConfig.h"
#include "dataflow/DataFlow.h"
#include "geometry/FeatureInfo.h"
#include "geometry/frame/FrameInfo.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/geometry/FakeProcessor.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

constexpr int64_t kFrameTime = 2'000'000;  // us

// A crop of `srcW` x `srcH` onto `dstW` x `dstH`, the image processor not cropping (zoom 1).
std::shared_ptr<CropStruct> Crop(float srcW, float srcH, float dstW, float dstH) {
    // Each size is written together with its copy or original, so dstW / dstWOri starts at 1 and a
    // test changes only the ratio it is about. posDiffAbsThresh is a fraction of the source width
    // here; assembly turns it into pixels.
    auto crop = std::make_shared<CropStruct>();
    crop->ipefullWidth = crop->ipeoutWidth = srcW;
    crop->ipefullHeight = crop->ipeoutHeight = srcH;
    crop->srcW = crop->srcWCopy = srcW;
    crop->srcH = crop->srcHCopy = srcH;
    crop->dstW = crop->dstWOri = dstW;
    crop->dstH = crop->dstHOri = dstH;
    crop->padFreeDecayFactor = 1.0f;
    crop->posDiffAbsThresh = 0.005f;
    return crop;
}

// The focal length is relative to the source width and the readout time is in microseconds. A test
// that needs other values changes the returned record before it is assembled.
std::shared_ptr<FrameStruct> Timing(int32_t rows, int32_t cols) {
    auto timing = std::make_shared<FrameStruct>();
    *timing = FrameStruct{};
    timing->gridHnum = rows;
    timing->gridWnum = cols;
    timing->frameTime = kFrameTime;
    timing->focalLength = 1.0f;
    timing->rollingShutter = 20000;
    return timing;
}

// EXPECT is used because a fatal ASSERT returns without a value and so compiles only in functions
// returning void.
frameInfo NewFrame() {
    frameInfo frame;
    EXPECT_EQ(frame.InitialFrameInfo(), 0);
    return frame;
}

// The per-frame sequence the core runs.
void Assemble(frameInfo& frame, const DataFlow& dataFlow, const ControlFlags& flags,
              const std::shared_ptr<FrameStruct>& timing, const std::shared_ptr<CropStruct>& crop) {
    // The order matters: the flags decide which data is fetched, the margin step needs the crop,
    // and the timing step scales the readout time and focal length by the zoom factor the margin
    // step has just set. The rows come last because their sample times depend on that timing. A
    // failing ASSERT leaves only this helper, so the calling test carries on with a partly
    // assembled record.
    frame.InitialControlFlag(flags);
    ASSERT_EQ(frame.AcceptSensorData(dataFlow, timing, crop), 0);
    ASSERT_EQ(frame.AcceptCropInfo(crop), 0);
    ASSERT_EQ(frame.AcceptPadFree(), 0);
    ASSERT_EQ(frame.AcceptFrameInfo(timing), 0);
    ASSERT_EQ(frame.AcceptGridData(dataFlow), 0);
}

TEST(FrameAssemblyTest, InitialFrameInfoGivesTheRecordFreshObjects) {
    frameInfo frame;
    // Stale values, so the zeros expected below can only come from InitialFrameInfo resetting both
    // fields.
    frame.m_isPannningRotX = frame.m_isPannningRotY = 1;
    ASSERT_EQ(frame.InitialFrameInfo(), 0);
    EXPECT_TRUE(frame.m_gridInfo && frame.m_padFree && frame.m_cropInfo && frame.m_warpInfo &&
                frame.m_featureInfo && frame.m_fovCompensate && frame.m_lensDistortion &&
                frame.m_satInfo && frame.m_faceInfo);
    EXPECT_EQ(frame.m_cropInfo->pixelFactorX, 1.0f);
    EXPECT_EQ(frame.m_cropInfo->pixelFactorY, 1.0f);
    EXPECT_EQ(frame.m_satInfo->satMatrix, kIdentity3);
    EXPECT_EQ(frame.m_satInfo->satFlag, 0);
    EXPECT_EQ(frame.m_featureInfo->disFlag, 0);
    EXPECT_EQ(frame.m_isPannningRotX, 0);
    EXPECT_EQ(frame.m_isPannningRotY, 0);
}

// A record that never got its objects (or parameters the core failed to fill) is refused with
// an error line instead of being dereferenced.
TEST(FrameAssemblyTest, MissingObjectsOrParametersAreRefused) {
    DataFlow dataFlow;
    // `bare` never runs InitialFrameInfo and therefore lacks its objects. `ready` below has them,
    // so in the last three steps the null parameter is the sole reason for the refusal.
    frameInfo bare;
    frameInfo other;
    const auto timing = Timing(27, 35);
    const auto crop = Crop(1000, 800, 900, 700);
    frameInfo ready = NewFrame();
    const std::vector<std::pair<const char*, std::function<int()>>> steps = {
        {"sensor data", [&] { return bare.AcceptSensorData(dataFlow, timing, crop); }},
        {"crop", [&] { return bare.AcceptCropInfo(crop); }},
        {"margin", [&] { return bare.AcceptPadFree(); }},
        {"timing", [&] { return bare.AcceptFrameInfo(timing); }},
        {"rows", [&] { return bare.AcceptGridData(dataFlow); }},
        {"feature points", [&] { return bare.FetchFeaturePoint(other, other.m_warpResult); }},
        {"warp margin", [&] { return bare.UpdateWarpMargin(); }},
        {"row offsets", [&] { return bare.CalRowOffsets(0, 1, 0, 0, 0, 0); }},
        {"no frame parameter", [&] { return ready.AcceptSensorData(dataFlow, nullptr, crop); }},
        {"no crop parameter", [&] { return ready.AcceptCropInfo(nullptr); }},
        {"no timing parameter", [&] { return ready.AcceptFrameInfo(nullptr); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        // A new capture per step, so the count of one covers this call alone and not the error
        // lines of the steps before it.
        LogCapture capture;
        EXPECT_EQ(step(), 1);
        EXPECT_EQ(capture.Texts(kLogError).size(), 1u);
    }
}

TEST(FrameAssemblyTest, ControlFlagsRenewOnlyTheObjectsThatAskForIt) {
    // The flag values are positional. The third entry switches the alignment matrix and renews its
    // object at 1 but not at 2; the fourth switches the feature side and renews at 1 and 2 but not
    // at 3.
    struct Case {
        const char* name;
        ControlFlags flags;
        bool fovc, ldc, dis, sat;  // renewed
    } const cases[] = {
        {"all off", {0, 0, 0, 0, 0, 0}, false, false, false, false},
        {"all on", {1, 2, 1, 2, 1, 1}, true, true, true, true},
        {"dis 1", {0, 0, 0, 1, 0, 0}, false, false, true, false},
        {"values that switch but do not renew", {2, 0, 2, 3, 2, 0}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frameInfo frame = NewFrame();
        // These copies keep the old objects alive through the call. Without them a renewed object
        // could be allocated at the address just freed, and the pointer comparison would miss the
        // renewal.
        const auto fovc = frame.m_fovCompensate;
        const auto ldc = frame.m_lensDistortion;
        const auto feature = frame.m_featureInfo;
        const auto sat = frame.m_satInfo;
        const auto crop = frame.m_cropInfo;
        // Marks the contents as well as the pointers: a renewed object must show its defaults
        // (path 0, matrix entry 1), a kept one must still hold 5 and 3.
        feature->featPathX = 5.0;  // values of an earlier frame
        sat->satMatrix[0] = 3.0;
        ASSERT_EQ(frame.InitialControlFlag(c.flags), 0);
        EXPECT_EQ(frame.m_fovCompensate != fovc, c.fovc);
        EXPECT_EQ(frame.m_lensDistortion != ldc, c.ldc);
        EXPECT_EQ(frame.m_featureInfo != feature, c.dis);
        EXPECT_EQ(frame.m_satInfo != sat, c.sat);
        EXPECT_EQ(frame.m_cropInfo, crop);
        EXPECT_EQ(frame.m_featureInfo->featPathX, c.dis ? 0.0 : 5.0);
        EXPECT_EQ(frame.m_satInfo->satMatrix[0], c.sat ? 1.0 : 3.0);
        // Fresh or kept, each object holds its own flag.
        EXPECT_EQ(frame.m_fovCompensate->flagFovc, c.flags[kFovcFlag]);
        EXPECT_EQ(frame.m_lensDistortion->ldcFlag, c.flags[kLdcFlag]);
        EXPECT_EQ(frame.m_featureInfo->disFlag, c.flags[kDisFlag]);
        EXPECT_EQ(frame.m_satInfo->satFlag, c.flags[kSatFlag]);
        EXPECT_EQ(frame.oisFlag, c.flags[kOisFlag]);
        EXPECT_EQ(frame.ersFlag, c.flags[kErsFlag]);
    }
}

// Every processor holds data for the frame; with all flags off only the gyro rows are used.
TEST(FrameAssemblyTest, AllFlagsOffGiveIdentityAlignmentNoOisRowsAndTheCropMargin) {
    DataFlow dataFlow;
    auto sat = std::make_shared<SatDataProcess>();
    auto satSample = std::make_shared<SatDataStruct>();
    // Stamped with exactly the frame time at microsecond level, so the sample would be a match.
    // The identity expected below therefore comes from the flag being off and not from a failed
    // lookup.
    satSample->timeStamp = static_cast<double>(kFrameTime);
    satSample->timeLevel = 2;
    satSample->satMatrix[0] = 2.0;
    sat->PushData(satSample);
    dataFlow.RegisterProcessor(sat, kDataKeySat);
    auto ois = std::make_shared<FakeProcessor<OisDataStruct>>([](OisDataStruct& q) {
        q.data = {1.0, 1.0, 1.0};
        return true;
    });
    dataFlow.RegisterProcessor(ois, kDataKeyOis);

    frameInfo frame = NewFrame();
    // Three rows cannot be mistaken for a result of this frame: refilling would give 27 and
    // clearing would give 0.
    frame.m_oisGrid.assign(3, OisDataStruct{});
    Assemble(frame, dataFlow, {0, 0, 0, 0, 0, 0}, Timing(27, 35), Crop(1000, 800, 900, 700));
    EXPECT_EQ(frame.m_satInfo->satMatrix, kIdentity3);
    EXPECT_EQ(frame.m_satInfo->timeStamp, static_cast<double>(kFrameTime));
    EXPECT_TRUE(ois->queries.empty());
    EXPECT_EQ(frame.m_oisGrid.size(), 3u) << "rows of an earlier frame are not touched";
    // Half of what the crop leaves over: (1000 - 900) / 2 = 50 across and (800 - 700) / 2 = 50
    // down. With the feature side off nothing is set aside for it, so the whole margin stays here.
    EXPECT_EQ(frame.m_padFree->padW, 50);
    EXPECT_EQ(frame.m_padFree->padH, 50);
    EXPECT_EQ(frame.m_featureInfo->featurePadW, 0);
    EXPECT_EQ(frame.m_gyroGrid.size(), 27u);
}

TEST(FrameAssemblyTest, AlignmentMatrixOfTheFrameTimeOrTheIdentity) {
    DataFlow dataFlow;
    auto sat = std::make_shared<SatDataProcess>();
    auto sample = std::make_shared<SatDataStruct>();
    // Level 3 marks nanoseconds, while the frame time is in microseconds. The stamp 2,000,000,000
    // has to be brought down to 2,000,000 to match, and the record then carries the microsecond
    // value.
    sample->timeStamp = static_cast<double>(kFrameTime) * 1000.0;  // nanoseconds
    sample->timeLevel = 3;
    for (int k = 0; k < 9; ++k) {
        sample->satMatrix[k] = k + 1.0;
    }
    sat->PushData(sample);
    dataFlow.RegisterProcessor(sat, kDataKeySat);

    const auto crop = Crop(1000, 800, 900, 700);
    frameInfo frame = NewFrame();
    frame.InitialControlFlag({0, 0, 1, 0, 0, 0});
    ASSERT_EQ(frame.AcceptSensorData(dataFlow, Timing(27, 35), crop), 0);
    EXPECT_EQ(frame.m_satInfo->satMatrix, (Matrix3{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(frame.m_satInfo->timeStamp, static_cast<double>(kFrameTime));

    // No sample 1 us later: the identity at the frame's own time, even after a matrix.
    auto later = Timing(27, 35);
    later->frameTime = kFrameTime + 1;
    ASSERT_EQ(frame.AcceptSensorData(dataFlow, later, crop), 0);
    EXPECT_EQ(frame.m_satInfo->satMatrix, kIdentity3);
    EXPECT_EQ(frame.m_satInfo->timeStamp, static_cast<double>(kFrameTime + 1));
}

TEST(FrameAssemblyTest, CropStrategyOfTheModeOrNone) {
    struct Case {
        int32_t cropMode;
        float pixelFactorX;
    } const cases[] = {
        {2, 0.9375f},  // dstW / dstWOri
        {0, 0.8f},     // no change: the factor of the previous frame stays
        {9, 0.8f},     // no strategy registered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cropMode);
        auto crop = Crop(4000, 3000, 3600, 2700);
        // The ratio 3600 / 3840 = 0.9375 is exact in binary floating point, so the test can
        // compare for equality.
        crop->dstWOri = 3840.0f;
        crop->cropMode = c.cropMode;
        frameInfo frame = NewFrame();
        frame.InitialControlFlag({0, 0, 0, 0, 0, 0});
        // Stands for the factor left by the previous frame. Mode 2 must overwrite it and the other
        // two must leave it, while the crop data itself is copied in for all three modes.
        frame.m_cropInfo->pixelFactorX = 0.8f;
        ASSERT_EQ(frame.AcceptCropInfo(crop), 0);
        EXPECT_EQ(frame.m_cropInfo->pixelFactorX, c.pixelFactorX);
        EXPECT_EQ(frame.m_cropInfo->cropData.dstW, 3600.0f);
        EXPECT_EQ(frame.m_cropInfo->cropData.cropMode, c.cropMode);
    }
}

TEST(FrameAssemblyTest, VanishingZoomFactorBecomesOne) {
    for (const bool zeroOut : {true, false}) {
        SCOPED_TRACE(zeroOut ? "ipeoutWidth 0" : "ipefullWidth 0");
        auto crop = Crop(2400, 1800, 2200, 1600);
        (zeroOut ? crop->ipeoutWidth : crop->ipefullWidth) = 0.0f;
        frameInfo frame = NewFrame();
        // The feature side has to be on here, since the displacement limit is rescaled only then.
        frame.InitialControlFlag({0, 0, 0, 1, 0, 0});
        frame.AcceptCropInfo(crop);
        // AcceptSensorData is not called in this test, so the limit is put in by hand as the
        // fraction that the margin step expects.
        frame.m_featureInfo->posDiffAbsThresh = 0.005f;
        LogCapture capture;
        ASSERT_EQ(frame.AcceptPadFree(), 0);
        // The zoom factor is ipeoutWidth / ipefullWidth. A zero numerator would give a factor of
        // 0, by which the limit and the focal length are later divided, and a zero denominator
        // would already fail in this ratio; both end as 1.
        EXPECT_EQ(frame.m_padFree->zoomFactor, 1.0f);
        const std::vector<std::string> errors = capture.Texts(kLogError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Error: Divide Zero! Instead of 1");
        // 0.005 of a 2400-pixel source at zoom factor 1.
        EXPECT_FLOAT_EQ(frame.m_featureInfo->posDiffAbsThresh, 12.0f);
    }
}

// With the feature side off, the kept object's limit is not rescaled frame after frame.
TEST(FrameAssemblyTest, DisplacementLimitIsScaledOncePerFetch) {
    DataFlow dataFlow;
    const auto crop = Crop(2400, 1800, 2200, 1600);
    frameInfo frame = NewFrame();
    // With the feature side on, each run fetches the fraction 0.005 afresh before scaling it, so
    // the second run gives 0.005 * 2400 = 12 again.
    for (int run = 0; run < 2; ++run) {
        Assemble(frame, dataFlow, {0, 0, 0, 1, 0, 0}, Timing(27, 35), crop);
        EXPECT_FLOAT_EQ(frame.m_featureInfo->posDiffAbsThresh, 12.0f) << run;
    }
    // Now nothing is fetched and the object still holds 12 pixels. Scaling that once more would
    // give 12 * 2400 = 28800, so the scaling must be skipped along with the fetch.
    for (int run = 0; run < 2; ++run) {
        Assemble(frame, dataFlow, {0, 0, 0, 0, 0, 0}, Timing(27, 35), crop);
        EXPECT_FLOAT_EQ(frame.m_featureInfo->posDiffAbsThresh, 12.0f) << run;
    }
}

TEST(FrameAssemblyTest, HalfZoomHalvesTheReadoutAndDoublesTheFocalLength) {
    DataFlow dataFlow;
    auto crop = Crop(2000, 1000, 1800, 900);
    // 2000 of 4000 pixels gives the zoom factor 0.5. The readout time is multiplied by it, 30001 *
    // 0.5 = 15000.5, and the focal length in pixels is divided by it, 0.75 * 2000 / 0.5 = 3000.
    crop->ipefullWidth = 4000.0f;
    crop->ipeoutWidth = 2000.0f;
    auto timing = Timing(27, 35);
    timing->focalLength = 0.75f;
    timing->rollingShutter = 30001;
    frameInfo frame = NewFrame();
    Assemble(frame, dataFlow, {0, 0, 0, 0, 0, 0}, timing, crop);
    EXPECT_EQ(frame.m_padFree->zoomFactor, 0.5f);
    EXPECT_EQ(frame.m_frameStruct.rollingShutter, 15000);  // 15000.5 truncated
    EXPECT_EQ(frame.m_frameStruct.focalLength, 2.0f * 2000.0f * 0.75f);
    // The scaling is done on the frame's own copy. If it reached the shared record, assembling
    // from the same record again would scale it a second time.
    EXPECT_EQ(timing->rollingShutter, 30001) << "the request's record is not changed";
}

TEST(FrameAssemblyTest, ReferenceGridLiesOnTheGridPoints) {
    DataFlow dataFlow;
    frameInfo frame = NewFrame();
    // Leftovers of an earlier warp: the flag must be cleared, and the three entries must be
    // replaced by a full grid rather than added to.
    frame.m_warpResult.valid = 1;
    frame.m_warpResult.refX.assign(3, 7.0f);
    Assemble(frame, dataFlow, {0, 0, 0, 0, 0, 0}, Timing(5, 5), Crop(100, 100, 80, 80));
    // The grid reaches one step beyond the image on each side, so n points span n - 3 steps inside
    // it: 100 / (5 - 3) = 50, starting at -50. Points are stored row by row, hence k % 5 for the
    // column and k / 5 for the row.
    const std::vector<float> columns = {-50, 0, 50, 100, 150};
    ASSERT_EQ(frame.m_warpResult.refX.size(), 25u);
    ASSERT_EQ(frame.m_warpResult.refY.size(), 25u);
    for (size_t k = 0; k < 25; ++k) {
        EXPECT_EQ(frame.m_warpResult.refX[k], columns[k % 5]) << k;
        EXPECT_EQ(frame.m_warpResult.refY[k], columns[k / 5]) << k;
    }
    EXPECT_EQ(frame.m_warpResult.valid, 0);
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A ring record assembled again holds the reference grid a fresh record gets: kept while the
// layout stays, renewed when only the spacing changes (same point count), when the size
// changes, and when the grid was cleared in between.
TEST(FrameAssemblyTest, ReassembledRecordHoldsTheReferenceGridOfItsLayout) {
    DataFlow dataFlow;
    const auto wide = Crop(1000, 800, 900, 700);
    const auto narrow = Crop(960, 800, 900, 700);
    struct Step {
        std::shared_ptr<FrameStruct> timing;
        std::shared_ptr<CropStruct> crop;
        bool clearedBefore;
    };
    const Step steps[] = {
        {Timing(27, 35), wide, false},   {Timing(27, 35), wide, false},
        {Timing(27, 35), narrow, false}, {Timing(9, 11), narrow, false},
        {Timing(27, 35), wide, false},   {Timing(27, 35), wide, true},
    };
    frameInfo reused = NewFrame();
    for (size_t k = 0; k < std::size(steps); ++k) {
        if (steps[k].clearedBefore) {
            reused.m_warpResult.refY.clear();
        }
        reused.m_warpResult.valid = 1;
        Assemble(reused, dataFlow, {0, 0, 0, 0, 0, 0}, steps[k].timing, steps[k].crop);
        frameInfo fresh = NewFrame();
        Assemble(fresh, dataFlow, {0, 0, 0, 0, 0, 0}, steps[k].timing, steps[k].crop);
        ASSERT_EQ(fresh.m_warpResult.refX.size(),
                  static_cast<size_t>(steps[k].timing->gridHnum * steps[k].timing->gridWnum));
        EXPECT_TRUE(SameBits(reused.m_warpResult.refX, fresh.m_warpResult.refX)) << k;
        EXPECT_TRUE(SameBits(reused.m_warpResult.refY, fresh.m_warpResult.refY)) << k;
        EXPECT_EQ(reused.m_warpResult.valid, 0) << k;
    }
}

// Rows answered in order: row k has x = 10 k, y = -k, status 0 for the first four rows and 2
// after; OIS rows are in shift form (two values, k and -k).
struct RowSources {
    // The processors capture `this` and count their own calls, so a row's number is simply the
    // order in which it was asked for. Each test case needs a new object to start again at row 0,
    // and the object must stay in place while its dataFlow is in use, because a copy would keep
    // counting in the original.
    DataFlow dataFlow;
    int gyroRow = 0;
    int oisRow = 0;
    RowSources() {
        dataFlow.RegisterProcessor(
            std::make_shared<FakeProcessor<GyroDataStruct>>([this](GyroDataStruct& q) {
                q.x = 10.0 * gyroRow;
                q.y = -1.0 * gyroRow;
                q.z = 0.5;
                q.dataStatus = gyroRow < 4 ? 0 : 2;
                ++gyroRow;
                return true;
            }),
            kDataKeyGyro);
        dataFlow.RegisterProcessor(
            std::make_shared<FakeProcessor<OisDataStruct>>([this](OisDataStruct& q) {
                q.data = {static_cast<double>(oisRow), -static_cast<double>(oisRow)};
                q.dataStatus = 2;
                ++oisRow;
                return true;
            }),
            kDataKeyOis);
    }
};

TEST(FrameAssemblyTest, CentreValuesBlendTheRowsAroundTheImageCentre) {
    struct Case {
        int32_t rows;
        // Worked out for a height of 800: 27 rows give a step of 800 / 24 = 33.33, so (33.33 +
        // 400) / 33.33 = 13. With 8 rows the step is 800 / 5 = 160 and (160 + 400) / 160 = 3.5.
        double centerRow;  // (offsetY + srcH / 2) / stepY
        int32_t status;
    } const cases[] = {
        {27, 13.0, 2},  // exactly on a grid row: that row alone
        {8, 3.5, 4},    // step srcH / 5, halfway between rows 3 and 4 of different status
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        RowSources sources;
        frameInfo frame = NewFrame();
        // The row samples supply angles and status for the centre but must not touch this field,
        // so an arbitrary value has to survive.
        frame.m_centerGyro.timeStamp = 77;
        Assemble(frame, sources.dataFlow, {0, 0, 0, 0, 2, 0}, Timing(c.rows, 9),
                 Crop(1000, 800, 900, 700));
        ASSERT_EQ(frame.m_oisGrid.size(), static_cast<size_t>(c.rows));
        // The blend is linear between the neighbouring rows: at 3.5, x is halfway between 30 and
        // 40, which is 35. At 13 the weight falls entirely on one row, giving 130.
        EXPECT_EQ(frame.m_centerGyro.x, 10.0 * c.centerRow);
        EXPECT_EQ(frame.m_centerGyro.y, -c.centerRow);
        EXPECT_EQ(frame.m_centerGyro.z, 0.5);
        // Row 3 has status 0 and row 4 has status 2, so the blended centre reports 4, a value
        // neither row holds. At row 13 the status 2 passes through.
        EXPECT_EQ(frame.m_centerGyro.dataStatus, c.status);
        EXPECT_EQ(frame.m_centerGyro.timeStamp, 77) << "the centre keeps its time stamp";
        // OIS factor 0.001 * srcW / zoom = 1; the missing third value counts as 0.
        EXPECT_DOUBLE_EQ(frame.m_centerOis.data[0], c.centerRow);
        EXPECT_DOUBLE_EQ(frame.m_centerOis.data[1], -c.centerRow);
        EXPECT_EQ(frame.m_centerOis.data[2], 0.0);
        EXPECT_EQ(frame.m_centerOis.dataStatus, 2);
    }
}

// A 4000 x 3000 sensor; the image processor crops 3840 x 2160 out of it unscaled (zoom factor
// 0.96) as the EIS source, whose output window is 3456 x 1944. 30 fps, 10 ms exposure, 25 ms
// readout of the full sensor, gyro at 500 Hz in nanoseconds turning at a constant rate.
TEST(FrameAssemblyTest, RealisticFrameGivesTheExpectedTimingMarginsAndCentre) {
    auto crop = std::make_shared<CropStruct>();
    crop->sensorfullWidth = crop->sensoroutWidth = crop->ipefullWidth = 4000.0f;
    crop->sensorfullHeight = crop->sensoroutHeight = crop->ipefullHeight = 3000.0f;
    crop->ipeoutWidth = crop->srcW = crop->srcWCopy = 3840.0f;
    crop->ipeoutHeight = crop->srcH = crop->srcHCopy = 2160.0f;
    crop->dstW = crop->dstWOri = 3456.0f;
    crop->dstH = crop->dstHOri = 1944.0f;
    crop->zoomMin = crop->zoomMax = crop->zoomratio = crop->inSensorZoom = 1.0f;
    crop->cropMode = 1;
    crop->baseCropRatio = crop->baseCropRatioCopy = 0.9f;
    crop->padFreeDecayFactor = 1.0f;
    // Shares of the margin given to the feature path. Across, 0.25 of 192 is 48 and leaves 144;
    // down, 0.5 of 108 is 54 and leaves 54.
    crop->Weight5DPadFreeX = 0.25f;
    crop->Weight5DPadFreeY = 0.5f;
    crop->posDiffAbsThresh = 0.005f;
    crop->posDiffStdFactorThresh = 1.5f;
    crop->posDiffStdThresh = 5.0f;
    crop->posNumClearThresh = 5;
    crop->expoThreshDisReduce = 80000;

    const int64_t frameStart = 1'000'000 + 42 * 33'333;  // frame 42 at 30 fps, us
    auto timing = std::make_shared<FrameStruct>();
    *timing = FrameStruct{};
    timing->frameId = 42;
    timing->gridHnum = 27;
    timing->gridWnum = 35;
    timing->focalLength = 0.78125f;  // relative to the source width
    timing->frameTime = frameStart;
    // The extra 417 ns do not fit into whole microseconds, so finding them again after assembly
    // shows that this stamp is carried over unchanged and not rebuilt from frameTime.
    timing->frameTimeNs = frameStart * 1000 + 417;
    timing->rollingShutter = 25'000;
    timing->exposure_us = 10'000;
    timing->gyroOffset = 2'000;
    timing->expoDirect = 1;

    const double rateX = 0.5;  // rad/s
    const double rateY = -0.2;
    // The samples run from 20 ms before the frame start to 60 ms after it. The rows ask for times
    // from 6.5 ms to 32.5 ms after the start, so each one lies between two samples and needs no
    // extrapolation.
    const int64_t gyroStart = frameStart - 20'000;
    auto gyro = std::make_shared<GyroDataProcess>();
    auto config = std::make_shared<GyroConfig>();
    config->sampleInterval = 2'000'000.0f;  // ns
    config->timeLevel = 3;
    {
        LogCapture quiet;  // the motion judgement is not tuned here
        gyro->InitialParam(config);
    }
    std::vector<std::shared_ptr<GyroSample>> samples;
    for (int64_t t = gyroStart; t <= frameStart + 60'000; t += 2'000) {
        auto sample = std::make_shared<GyroSample>();
        // The loop counts in microseconds; the factor 1000 brings the stamp to the nanoseconds
        // announced by timeLevel 3, the same level as in the configuration.
        sample->timeStamp = static_cast<uint64_t>(t) * 1000;
        sample->gyroX = rateX;
        sample->gyroY = rateY;
        sample->timeLevel = 3;
        samples.push_back(sample);
    }
    DataFlow dataFlow;
    dataFlow.RegisterProcessor(gyro, kDataKeyGyro);
    // Registered without any data, so the feature side is switched on but finds no point pairs for
    // the frame.
    dataFlow.RegisterProcessor(std::make_shared<FeatureDataProcess>(), kDataKeyFeature);
    // Staging alone does not deliver anything to the processor; the samples have to be dispatched
    // before Assemble asks for the rows.
    dataFlow.StageSamples(samples);
    dataFlow.DispatchSamples();

    frameInfo frame = NewFrame();
    Assemble(frame, dataFlow, {0, 0, 0, 1, 0, 1}, timing, crop);

    // Margin: half of 384 x 216, of which the feature path keeps a quarter across, half down.
    EXPECT_EQ(frame.m_featureInfo->featurePadW, 48);
    EXPECT_EQ(frame.m_featureInfo->featurePadH, 54);
    EXPECT_EQ(frame.m_padFree->padW, 144);
    EXPECT_EQ(frame.m_padFree->padH, 54);
    EXPECT_NEAR(frame.m_padFree->zoomFactor, 0.96, 1e-7);
    EXPECT_NEAR(frame.m_featureInfo->posDiffAbsThresh, 0.005 * 3840 / 0.96, 1e-4);  // 20 px
    EXPECT_TRUE(frame.m_featureInfo->m_curPoints.empty()) << "no pairs for this frame";

    // The band is read in 0.96 * 25 ms = 24 ms; 24 rows of 90 px span the image, so rows are
    // 1 ms apart. The band starts 0.5 ms into the readout; the grid one row above it; half
    // the exposure later.
    const GridInfo& grid = *frame.m_gridInfo;
    // 27 rows leave 24 steps inside the image and 35 columns leave 32, so the steps are 2160 / 24
    // = 90 and 3840 / 32 = 120.
    EXPECT_EQ(grid.stepY, 90.0f);
    EXPECT_EQ(grid.stepX, 120.0f);
    EXPECT_NEAR(grid.rowTime, 1000.0, 1e-3);
    EXPECT_NEAR(grid.firstRowTime, frameStart + 500 - 1000 + 5000, 1e-2);
    EXPECT_NEAR(grid.centerTime, frameStart + 12'000 + 5000, 1e-2);
    EXPECT_EQ(frame.m_frameStruct.rollingShutter, 24'000);
    EXPECT_NEAR(frame.m_frameStruct.focalLength, 3125.0, 1e-3);  // 0.78125 * 3840 / 0.96
    EXPECT_EQ(frame.m_frameStruct.frameTimeNs, frameStart * 1000 + 417);
    ASSERT_EQ(frame.m_warpResult.refX.size(), 27u * 35u);
    // The last column has index 34 and lies at (34 - 1) * 120 = 3960, one step right of the
    // 3840-pixel source. The last row lies at (26 - 1) * 90 = 2250, one step below its 2160.
    EXPECT_EQ(frame.m_warpResult.refX[34], 120.0f * 33);
    EXPECT_EQ(frame.m_warpResult.refY.back(), 90.0f * 25);

    // The image centre is the sensor's centre row: read half the readout plus half the
    // exposure after the frame start, then moved by the gyro offset.
    ASSERT_EQ(frame.m_gyroGrid.size(), 27u);
    const double centreTime = frameStart + 12'500 + 5'000 + 2'000;
    EXPECT_NEAR(static_cast<double>(frame.m_gyroGrid[13].timeStamp), centreTime, 1.0);
    // Row 0 is 13 rows above the centre row, and at 1 ms per row it is sampled 13 ms earlier.
    EXPECT_NEAR(static_cast<double>(frame.m_gyroGrid[0].timeStamp), centreTime - 13'000, 1.0);
    // Seconds since the first gyro sample: 19,500 + 20,000 us = 0.0395 s. At a constant rate the
    // integrated angle is rate times time, so x is 0.5 * 0.0395 = 0.01975 and y is -0.0079.
    const double elapsed = (centreTime - gyroStart) * 1e-6;
    EXPECT_NEAR(frame.m_centerGyro.x, rateX * elapsed, 1e-6);
    EXPECT_NEAR(frame.m_centerGyro.y, rateY * elapsed, 1e-6);
    EXPECT_NEAR(frame.m_centerGyro.z, 0.0, 1e-12);
    // The image centre falls exactly on row 13, so its value is taken over without blending and
    // can be compared for equality.
    EXPECT_EQ(frame.m_centerGyro.x, frame.m_gyroGrid[13].x);
}

}  // namespace
