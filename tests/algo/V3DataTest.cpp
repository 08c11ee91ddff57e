/*
 * Tests how V3DATA turns a ring of frame records into per-slot arrays of rotations, lens shifts,
 * sizes, padding and SAT records. Synthetic frames get values computed from the frame number and
 * the grid row, so a test can recompute exactly what a slot should hold. The tests follow one
 * order: fill a ring, size the window with InitWindow, sample with prepareAgloV3Data, then read
 * Data(). They cover the ring wrap, frames before the first, the OIS flag, rows off the grid,
 * empty and resized windows, the two-frame spacing of V3DataInter and a short ring.
 */
#include "algo/V3Data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr float kHeight = 1080.0f;
constexpr int32_t kPadH = 54;
constexpr float kStepY = 40.0f;  // grid row t of image row y is (y + kStepY) / kStepY
constexpr size_t kGridRows = 30;

// Gyro angle of frame f at fractional grid row t: linear in t, so interpolation is exact.
double GyroX(int64_t f, double t) {
    // Each axis has its own slope in both f and t, so a swapped axis, a wrong frame or a wrong row
    // changes the result.
    return 0.1 * f + 0.001 * t;
}
double GyroY(int64_t f, double t) {
    return -0.05 * f + 0.002 * t;
}
double GyroZ(int64_t f, double t) {
    return 0.02 * f - 0.003 * t;
}
// OIS values a, b, e of frame f at grid row t.
double OisA(int64_t f, double t) {
    // The constant 1.0 keeps this value non-zero even at frame 0, row 0.
    return 1.0 + f + 0.5 * t;
}
double OisB(int64_t f, double t) {
    return -2.0 - f + 0.25 * t;
}
double OisE(int64_t f, double t) {
    return 0.001 * f + 0.0001 * t;
}

// Row 54 gives 2.35, row 540 gives 14.5 and row 1026 gives 26.65, all inside the 30 grid rows. The
// quotient is computed in float and only then widened: 2.35 is off by about 1e-7 in float, which
// times the OIS slope of 0.5 exceeds the 1e-9 tolerance, so switching to double would move the
// expected values.
double RowOf(float imageRow) {
    return (imageRow + kStepY) / kStepY;
}

// Most fields vary with f so that a slot filled from the wrong frame shows up. The fractional
// widths 1920.9 and 1728.6 are there to show that the window truncates sizes instead of rounding
// them.
frameInfo MakeFrame(int64_t f, int32_t oisFlag) {
    frameInfo frame;
    frame.m_cropInfo = std::make_shared<cropInfo>();
    frame.m_cropInfo->cropData.srcW = 1920.9f;
    frame.m_cropInfo->cropData.srcH = kHeight;
    frame.m_cropInfo->cropData.dstW = 1728.6f;
    frame.m_cropInfo->cropData.dstH = 972.0f + f;
    frame.m_padFree = std::make_shared<PadFree>();
    frame.m_padFree->padH = kPadH;
    frame.m_padFree->padW = 96 + static_cast<int32_t>(f);
    frame.m_gridInfo = std::make_shared<GridInfo>();
    frame.m_gridInfo->stepY = kStepY;
    frame.m_gridInfo->offsetY = kStepY;
    for (size_t i = 0; i < kGridRows; ++i) {
        GyroDataStruct g;
        g.x = GyroX(f, i);
        g.y = GyroY(f, i);
        g.z = GyroZ(f, i);
        frame.m_gyroGrid.push_back(g);
        OisDataStruct o;
        o.data = {OisA(f, i), OisB(f, i), OisE(f, i)};
        frame.m_oisGrid.push_back(o);
    }
    frame.oisFlag = oisFlag;
    frame.m_frameStruct.focalLength = 1500.25f + f;
    frame.m_satInfo = std::make_shared<SATInfo>();
    frame.m_satInfo->timeStamp = 1000.0 * f;
    frame.m_satInfo->satMatrix[1] = 0.01 * f;
    return frame;
}

// A ring holding frames 0..cur in their entries (later laps overwrite earlier ones).
FrameRing MakeRing(int64_t cur, int32_t oisFlag = 0) {
    FrameRing ring(kFrameRingSize);
    for (int64_t f = 0; f <= cur; ++f) {
        ring.Claim(f) = MakeFrame(f, oisFlag);
    }
    return ring;
}

// Checks index k against the gyro path of frame f at the three rows.
void ExpectGyroPath(const GypArryDataTag& d, int32_t k, int64_t f) {
    const double start = RowOf(kPadH), end = RowOf(kHeight - kPadH), mid = RowOf(0.5f * kHeight);
    // X and Y trade places and every angle changes sign. For frame 4 at row 2.35, GyroY is -0.2 +
    // 0.0047 = -0.1953, so slot X must hold 0.1953, while slot Y holds -0.40235 from GyroX.
    EXPECT_NEAR(d.startRot[kAxisX](0, k), -GyroY(f, start), 1e-9) << "k " << k;
    EXPECT_NEAR(d.startRot[kAxisY](0, k), -GyroX(f, start), 1e-9) << "k " << k;
    EXPECT_NEAR(d.startRot[kAxisZ](0, k), -GyroZ(f, start), 1e-9) << "k " << k;
    EXPECT_NEAR(d.endRot[kAxisX](0, k), -GyroY(f, end), 1e-9) << "k " << k;
    EXPECT_NEAR(d.endRot[kAxisY](0, k), -GyroX(f, end), 1e-9) << "k " << k;
    EXPECT_NEAR(d.midRot[kAxisX](0, k), -GyroY(f, mid), 1e-9) << "k " << k;
    EXPECT_NEAR(d.midRot[kAxisY](0, k), -GyroX(f, mid), 1e-9) << "k " << k;
    EXPECT_NEAR(d.midRot[kAxisZ](0, k), -GyroZ(f, mid), 1e-9) << "k " << k;
}

TEST(V3DATA, WindowHoldsTheLastFramesOldestFirstAcrossTheRingWrap) {
    const int64_t cur = 302;
    FrameRing ring = MakeRing(cur);
    V3DATA window;
    window.InitWindow(10, 6);
    window.prepareAgloV3Data(ring, cur);
    const GypArryDataTag& d = window.Data();
    for (int32_t k = 0; k < 6; ++k) {
        // Six slots ending at frame 302: k 0 is frame 297 and k 5 is frame 302.
        int64_t f = cur - (5 - k);
        ExpectGyroPath(d, k, f);
        EXPECT_EQ(d.inWidth(0, k), 1920);
        EXPECT_EQ(d.inHeight(0, k), 1080);
        EXPECT_EQ(d.cropWidth(0, k), 1728);
        EXPECT_EQ(d.cropHeight(0, k), static_cast<int32_t>(972 + f));
        EXPECT_EQ(d.focalLength(0, k), static_cast<double>(1500.25f + f));
        EXPECT_EQ(d.padX(0, k), 96.0 + f);
        EXPECT_EQ(d.padXCopy(0, k), 96.0 + f);
        EXPECT_EQ(d.padY(0, k), kPadH);
        EXPECT_EQ(d.padYCopy(0, k), kPadH);
        EXPECT_EQ(d.satRecords[k].timeStamp, 1000.0 * f);
        // MakeFrame writes only element 1 of the matrix, so this 1.0 does not come from the
        // fixture's own assignments.
        EXPECT_EQ(d.satRecords[k].matrix[0], 1.0);
        EXPECT_EQ(d.satRecords[k].matrix[1], 0.01 * f);
        EXPECT_EQ(d.satRecords[k].unused, 0.0);
        EXPECT_EQ(d.oisStart[kAxisX](0, k), 0.0);  // oisFlag 0: no shift
    }
}

TEST(V3DATA, EarlyFramesRepeatFrameZero) {
    FrameRing ring = MakeRing(2);
    V3DATA window;
    window.InitWindow(10, 5);
    window.prepareAgloV3Data(ring, 2);
    // Counting back from frame 2, the five slots ask for -2, -1, 0, 1 and 2; the negative ones are
    // raised to 0.
    const int64_t frameAt[5] = {0, 0, 0, 1, 2};
    for (int32_t k = 0; k < 5; ++k) {
        ExpectGyroPath(window.Data(), k, frameAt[k]);
    }
}

// Flag 2 puts a and b, negated, into the shift arrays and leaves the rotation as pure gyro. Flag 1
// adds the OIS values to the gyro angles and leaves the shifts at zero. Flag 0 ignores the OIS
// grid.
TEST(V3DATA, OisFlagSelectsShiftRotationOrNothing) {
    const double start = RowOf(kPadH), end = RowOf(kHeight - kPadH);
    for (int32_t flag : {0, 1, 2}) {
        FrameRing ring = MakeRing(4, flag);
        V3DATA window;
        window.InitWindow(10, 2);
        window.prepareAgloV3Data(ring, 4);
        const GypArryDataTag& d = window.Data();
        const int32_t k = 1;  // frame 4
        const int64_t f = 4;
        if (flag == 2) {
            // Shifts are negated but not swapped, unlike the rotations: a goes to X and b to Y. At
            // row 2.35 of frame 4, a is 5 + 1.175, so X holds -6.175.
            EXPECT_NEAR(d.oisStart[kAxisX](0, k), -OisA(f, start), 1e-9);
            EXPECT_NEAR(d.oisStart[kAxisY](0, k), -OisB(f, start), 1e-9);
            EXPECT_NEAR(d.oisEnd[kAxisX](0, k), -OisA(f, end), 1e-9);
            EXPECT_NEAR(d.oisEnd[kAxisY](0, k), -OisB(f, end), 1e-9);
            ExpectGyroPath(d, k, f);
        } else {
            for (const kolm::NdimArray<double>* ois :
                 {&d.oisStart[0], &d.oisStart[1], &d.oisEnd[0], &d.oisEnd[1]}) {
                EXPECT_EQ((*ois)(0, k), 0.0) << "flag " << flag;
            }
        }
        if (flag == 1) {
            // The lens rotation comes on top of the camera's.
            EXPECT_NEAR(d.startRot[kAxisX](0, k), -(GyroY(f, start) + OisB(f, start)), 1e-9);
            EXPECT_NEAR(d.startRot[kAxisY](0, k), -(GyroX(f, start) + OisA(f, start)), 1e-9);
            EXPECT_NEAR(d.startRot[kAxisZ](0, k), -(GyroZ(f, start) + OisE(f, start)), 1e-9);
            EXPECT_NEAR(d.endRot[kAxisX](0, k), -(GyroY(f, end) + OisB(f, end)), 1e-9);
            EXPECT_NEAR(d.endRot[kAxisZ](0, k), -(GyroZ(f, end) + OisE(f, end)), 1e-9);
            const double mid = RowOf(0.5f * kHeight);
            EXPECT_NEAR(d.midRot[kAxisX](0, k), -GyroY(f, mid), 1e-9);  // the raw path stays gyro
        }
        if (flag == 0) {
            ExpectGyroPath(d, k, f);
        }
    }
}

TEST(V3DATA, RowsOutsideTheGridTakeTheNearestRecord) {
    FrameRing ring = MakeRing(0);
    // Even the lowest sampled image row, 1026, maps to (1026 - 2000) / 40 = -24.35.
    ring.At(0).m_gridInfo->offsetY = -2000.0f;  // every sampled row maps below grid row 0
    V3DATA window;
    window.InitWindow(1, 1);
    window.prepareAgloV3Data(ring, 0);
    // Exact equality holds because the record is taken as it is, with no interpolation.
    EXPECT_EQ(window.Data().midRot[kAxisX](0, 0), -GyroY(0, 0));
    ring.At(0).m_gridInfo->offsetY = 5000.0f;  // and here beyond the last one
    // Sampling again without InitWindow overwrites the slot. Image row 540 now maps to 138.5, so
    // the last record, row 29, supplies the angle -0.029.
    window.prepareAgloV3Data(ring, 0);
    EXPECT_NEAR(window.Data().midRot[kAxisY](0, 0), -GyroX(0, kGridRows - 1), 1e-12);
}

TEST(V3DATA, InitWindowWithNoFramesLeavesEveryArrayEmpty) {
    V3DATA window;
    window.InitWindow(10, 4);
    // Gives the window real contents first, so the checks below show that they are dropped and not
    // merely absent.
    window.Data().satRecords[3].unused = 7.0;
    ::testing::internal::CaptureStdout();
    window.InitWindow(3, 0);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("get resizeFast fail. Array is null. "), std::string::npos);
    const GypArryDataTag& d = window.Data();
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(d.midRot[k].isEmpty());
        EXPECT_TRUE(d.startRot[k].isEmpty());
        EXPECT_TRUE(d.endRot[k].isEmpty());
    }
    EXPECT_TRUE(d.oisStart[0].isEmpty());
    EXPECT_TRUE(d.oisEnd[1].isEmpty());
    EXPECT_TRUE(d.padYCopy.isEmpty());
    EXPECT_TRUE(d.cropHeight.isEmpty());
    EXPECT_TRUE(d.focalLength.isEmpty());
    EXPECT_TRUE(d.satRecords.empty());
    // The new delay is stored even though the window has no frames.
    EXPECT_EQ(window.DelayNum(), 3);
    EXPECT_EQ(window.WindowSize(), 0);
    // Sampling into an empty window writes nothing.
    window.prepareAgloV3Data(MakeRing(1), 1);
    EXPECT_TRUE(d.midRot[0].isEmpty());
}

// Resizing clears the numeric arrays but not the SAT records: the 7.0 in record 1 survives growth
// from 2 to 3 slots, and only the added record starts at zero. Code that reuses a window cannot
// count on InitWindow to reset SAT data.
TEST(V3DATA, InitWindowZeroesAndKeepsExistingSatRecords) {
    V3DATA window;
    window.InitWindow(10, 2);
    window.Data().midRot[kAxisZ](0, 1) = 5.0;
    window.Data().satRecords[1].unused = 7.0;
    window.InitWindow(10, 3);
    EXPECT_EQ(window.Data().midRot[kAxisZ](0, 1), 0.0);
    ASSERT_EQ(window.Data().satRecords.size(), 3u);
    EXPECT_EQ(window.Data().satRecords[1].unused, 7.0);
    EXPECT_EQ(window.Data().satRecords[2].timeStamp, 0.0);
}

TEST(V3DataInter, SlotsAreTwoFramesApart) {
    const int64_t cur = 9;
    FrameRing ring = MakeRing(cur);
    V3DataInter window;
    window.InitWindow(10, 6);
    window.prepareAgloV3Data(ring, cur);
    // Index k asks for frame 9 - 2 * (5 - k): k 5 gives 9, k 1 gives 1, and k 0 gives -1, which
    // becomes 0.
    const int64_t frameAt[6] = {0, 1, 3, 5, 7, 9};  // slot 5 would be frame -1: clamped
    for (int32_t k = 0; k < 6; ++k) {
        ExpectGyroPath(window.Data(), k, frameAt[k]);
    }
}

TEST(V3DATA, ShortRingIsNotSampled) {
    // Ten entries instead of kFrameRingSize, and no frame claimed. The window must keep the zeros
    // that InitWindow wrote.
    FrameRing ring(10);
    V3DATA window;
    window.InitWindow(10, 3);
    window.prepareAgloV3Data(ring, 5);
    EXPECT_EQ(window.Data().midRot[kAxisX](0, 0), 0.0);
}

}  // namespace
