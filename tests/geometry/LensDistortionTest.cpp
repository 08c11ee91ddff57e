#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/base/Switches.h"
#include "dataflow/DataFlow.h"
#include "geometry/LensDistortion.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/geometry/FakeProcessor.h"

namespace {

using eis::platform::kLogDebug;
using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// A 249 x 185 image at the calibration size with a 32 x 24 table: 1/8 table cell per pixel in
// both directions, so grid positions and offsets are exact in single precision.
constexpr int32_t kTableW = 32;
constexpr int32_t kTableH = 24;
// Follows from the sizes: (249 - 1) / 31 = 8 across and (185 - 1) / 23 = 8 down.
constexpr float kPixelsPerCell = 8.0f;

CropStruct TableCrop() {
    CropStruct crop{};
    // Full width, output width and the tables' calibration width are all 249, so no scaling comes
    // between image pixels and table values.
    crop.ipefullWidth = crop.ipeoutWidth = 249.0f;
    crop.srcW = 249.0f;
    crop.srcH = 185.0f;
    crop.dstW = 200.0f;
    crop.dstH = 150.0f;
    return crop;
}

// The table that moves every point by (shiftX, shiftY) pixels; (0, 0) is no distortion.
LdcStruct ShiftTable(float shiftX, float shiftY) {
    LdcStruct table;
    table.tableW = kTableW;
    table.tableH = kTableH;
    table.ldcCaliWidth = 249;
    for (int j = 0; j < kTableH; ++j) {
        for (int i = 0; i < kTableW; ++i) {
            table.tableX.push_back(kPixelsPerCell * static_cast<float>(i) + shiftX);
            table.tableY.push_back(kPixelsPerCell * static_cast<float>(j) + shiftY);
        }
    }
    return table;
}

// Copies the table only; srcFovDiff and padFreeDiff keep their defaults until FovPadCalByDistC is
// called.
LensDistortion LensWith(const LdcStruct& table, int32_t flag = 1) {
    LensDistortion lens;
    lens.ldcFlag = flag;
    lens.tableX = table.tableX;
    lens.tableY = table.tableY;
    lens.tableW = table.tableW;
    lens.tableH = table.tableH;
    lens.ldcCaliWidth = table.ldcCaliWidth;
    return lens;
}

// A data manager whose distortion processor holds one table, answering like the real one: a
// match replaces the record, no match answers 0 and leaves it.
struct TableSource {
    std::shared_ptr<FakeProcessor<LdcStruct>> processor;
    DataFlow dataFlow;

    explicit TableSource(LdcStruct table) {
        // The lambda keeps its own copy of the table, so a test may go on using or changing the
        // one it passed in.
        processor = std::make_shared<FakeProcessor<LdcStruct>>([table](LdcStruct& query) {
            if (query.lensId != table.lensId) {
                return false;
            }
            query = table;
            return true;
        });
        dataFlow.RegisterProcessor(processor, kDataKeyLdc);
    }
};

FrameStruct LensFrame(uint32_t camKey, int32_t lensType) {
    FrameStruct frame{};
    frame.camKey = camKey;
    frame.lensType = lensType;
    return frame;
}

Point2f OffsetAt(const LensDistortion& lens, float x, float y, int mode, int* ret = nullptr) {
    const Point2f point{x, y};
    // The preset -99 lies far from the offsets used in these tests, so finding it afterwards means
    // that the call did not write the output.
    Point2f out{-99.0f, -99.0f};
    const int status = lens.LensDistortionCorrection(TableCrop(), &point, &out, mode);
    if (ret != nullptr) {
        *ret = status;
    }
    return out;
}

TEST(LensDistortionTest, IdentityTableGivesZeroOffsetsAndNoWindowOrMarginChange) {
    LdcStruct table = ShiftTable(0.0f, 0.0f);
    table.lensId = MakeLensId(0x10002, 3);
    TableSource source(table);
    LensDistortion lens;
    lens.ldcFlag = 1;
    LogCapture capture;
    // The log line checked at the end needs this global switch. It is on for the one call only, so
    // that other tests do not inherit it.
    g_switch.log.frameInfo.store(true);
    lens.FillLdcTableInfo(source.dataFlow, TableCrop(), LensFrame(0x10002, 3));
    g_switch.log.frameInfo.store(false);
    // The processor is asked once, under key 1, which equals 0x10002 >> 16.
    ASSERT_EQ(source.processor->keys, std::vector<uint32_t>{1});
    EXPECT_EQ(lens.tableW, kTableW);
    // The corners (0, 0) and (248, 184) are the first and last pixels, where a lookup one cell too
    // far would leave the table.
    for (const Point2f p : {Point2f{0, 0}, Point2f{17, 93}, Point2f{248, 184}, Point2f{124, 0}}) {
        for (int mode : {kLdcClampToImage, kLdcReportOutside, kLdcUnbounded}) {
            const Point2f offset = OffsetAt(lens, p.x, p.y, mode);
            EXPECT_EQ(offset.x, 0.0f) << p.x << "," << p.y << " mode " << mode;
            EXPECT_EQ(offset.y, 0.0f) << p.x << "," << p.y << " mode " << mode;
        }
    }
    EXPECT_EQ(lens.srcFovDiff.x, 0.0f);
    EXPECT_EQ(lens.srcFovDiff.y, 0.0f);
    EXPECT_EQ(lens.padFreeDiff.x, 0.0f);
    EXPECT_EQ(lens.padFreeDiff.y, 0.0f);
    const std::vector<std::string> lines = capture.Texts(kLogDebug);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Open Ldc fovC! srcFovDiff: x=0.000000, y=0.000000, padFreeDiff: "
              "x=0.000000, y=0.000000");
}

TEST(LensDistortionTest, RowsThatLeaveTheImageSetTheVerticalMargin) {
    struct Case {
        float shiftY;
        float padFreeDiffY;
        float srcFovDiffY;
    };
    // Up by 5: rows 0..4 leave the top, so 5 rows of margin. Down by 3: rows 182..184 leave the
    // bottom of the 185-row image, margin 185 - 182.
    const Case cases[] = {{-5.0f, -5.0f, -5.0f}, {3.0f, -3.0f, 3.0f}};
    for (const Case& c : cases) {
        LensDistortion lens = LensWith(ShiftTable(0.0f, c.shiftY));
        lens.FovPadCalByDistC(TableCrop());
        EXPECT_FLOAT_EQ(lens.padFreeDiff.y, c.padFreeDiffY) << c.shiftY;
        EXPECT_FLOAT_EQ(lens.padFreeDiff.x, 0.0f);
        EXPECT_FLOAT_EQ(lens.srcFovDiff.y, c.srcFovDiffY) << c.shiftY;
        EXPECT_FLOAT_EQ(lens.srcFovDiff.x, 0.0f);
    }
}

TEST(LensDistortionTest, HorizontalEdgeOffsetsGiveTheWindowChange) {
    LensDistortion lens = LensWith(ShiftTable(-4.0f, 0.0f));  // everything moves left
    lens.FovPadCalByDistC(TableCrop());
    // Left edge: largest x offset, at least 0 -> 0; right edge: smallest, at most 0 -> -4.
    EXPECT_FLOAT_EQ(lens.srcFovDiff.x, 4.0f);
    CropStruct window = TableCrop();
    // Widens the window in place by srcFovDiff.x: 200 + 4 = 204.
    lens.calculateCropResolution(window);
    EXPECT_FLOAT_EQ(window.dstW, 204.0f);
}

TEST(LensDistortionTest, ClosedFovPartKeepsZeroDiffs) {
    LdcStruct table = ShiftTable(0.0f, -5.0f);
    table.lensId = MakeLensId(1, 0);
    TableSource source(table);
    LensDistortion lens;
    // Flag 3 loads the table but skips the margin calculation. With flag 1 the same upward shift
    // of 5 would give a padFreeDiff.y of -5.
    lens.ldcFlag = 3;
    LogCapture capture;
    g_switch.log.frameInfo.store(true);
    lens.FillLdcTableInfo(source.dataFlow, TableCrop(), LensFrame(1, 0));
    g_switch.log.frameInfo.store(false);
    EXPECT_EQ(lens.tableX.size(), 768u);
    EXPECT_EQ(lens.padFreeDiff.y, 0.0f);
    EXPECT_EQ(lens.srcFovDiff.y, 0.0f);
    const std::vector<std::string> lines = capture.Texts(kLogDebug);
    ASSERT_EQ(lines.size(), 1u);
    // A search that may only match at position 0, in other words a prefix test.
    EXPECT_EQ(lines[0].rfind("Close Ldc fovC!", 0), 0u);
}

TEST(LensDistortionTest, MissingTableEmptiesTheLensAndIsReported) {
    LdcStruct table = ShiftTable(0.0f, -5.0f);
    table.lensId = MakeLensId(1, 0);
    TableSource source(table);
    // The lens starts with a usable table, so the checks below prove that a failed lookup discards
    // it instead of correcting with the table of another lens.
    LensDistortion lens = LensWith(table);
    LogCapture capture;
    g_switch.log.dataCheck.store(true);
    lens.FillLdcTableInfo(source.dataFlow, TableCrop(), LensFrame(2, 5));
    g_switch.log.dataCheck.store(false);
    ASSERT_EQ(source.processor->queries.size(), 1u);
    // Camera key in the upper half, lens type in the lower: 2 * 65536 + 5 = 131077, the number in
    // the log line.
    EXPECT_EQ(source.processor->queries[0].lensId, (2 << 16) | 5);
    EXPECT_TRUE(lens.tableX.empty());
    EXPECT_EQ(lens.tableW, 0);
    EXPECT_EQ(lens.ldcCaliWidth, 0);
    EXPECT_EQ(lens.padFreeDiff.y, 0.0f);
    const std::vector<std::string> lines = capture.Texts(kLogDebug);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Lack distortionTable of lens 131077");
    EXPECT_EQ(OffsetAt(lens, 10, 10, kLdcUnbounded).x, -99.0f) << "out is not touched";
}

TEST(LensDistortionTest, ReportModeNamesTheSideInItsOrder) {
    struct Case {
        float shiftX, shiftY, x, y;
        int expected;
    };
    // Sides are tested in a fixed order. Point (248, 184) moved by 20 leaves both right and bottom
    // and reports right; (100, 0) moved by -20 stays inside horizontally at 80, so top is
    // reported.
    const Case cases[] = {
        {-20, -20, 0, 0, kLdcLeavesLeft},  // also above the image: left wins
        {-20, -20, 100, 0, kLdcLeavesTop},   {20, 20, 248, 184, kLdcLeavesRight},
        {0, 20, 100, 184, kLdcLeavesBottom}, {0, 0, 100, 100, 0},
    };
    for (const Case& c : cases) {
        const LensDistortion lens = LensWith(ShiftTable(c.shiftX, c.shiftY));
        // Preset to a value that no case expects, so an unset status cannot pass for a result.
        int ret = -7;
        const Point2f out = OffsetAt(lens, c.x, c.y, kLdcReportOutside, &ret);
        EXPECT_EQ(ret, c.expected) << c.x << "," << c.y;
        if (c.expected != 0) {
            EXPECT_EQ(out.x, -99.0f) << "a point that leaves is not written";
        }
    }
}

TEST(LensDistortionTest, ClampModeKeepsTheCorrectedPointInTheImage) {
    const LensDistortion lens = LensWith(ShiftTable(-20.0f, 6.0f));
    // x would become 10 - 20 = -10 and is held at 0, which leaves an offset of -10; y becomes 56,
    // lies inside and keeps its full 6.
    const Point2f clamped = OffsetAt(lens, 10.0f, 50.0f, kLdcClampToImage);
    EXPECT_FLOAT_EQ(clamped.x, -10.0f);
    EXPECT_FLOAT_EQ(clamped.y, 6.0f);
    const Point2f free = OffsetAt(lens, 10.0f, 50.0f, kLdcUnbounded);
    EXPECT_FLOAT_EQ(free.x, -20.0f);
}

TEST(LensDistortionTest, UnusableInputsLeaveTheOffsetUntouched) {
    const LensDistortion lens = LensWith(ShiftTable(2.0f, 2.0f));
    LogCapture capture;
    const Point2f point{1.0f, 1.0f};
    // Of the inputs tried here, only the null output returns -1. The cases below return 0 and show
    // their failure by leaving the output alone.
    EXPECT_EQ(lens.LensDistortionCorrection(TableCrop(), &point, nullptr, 0), -1);
    EXPECT_EQ(capture.Texts(kLogError).at(0),
              "inputCoordinates or outputCoordinatesDiff is nullptr");

    struct Case {
        const char* what;
        CropStruct crop;
        LensDistortion lens;
        bool logs;
    };
    // Each variant below spoils a single field of an otherwise working crop or lens, so a refusal
    // can be traced to that field.
    CropStruct noFullWidth = TableCrop();
    noFullWidth.ipefullWidth = 0.0f;
    CropStruct tinyImage = TableCrop();
    // One pixel has no extent between first and last column: srcW - 1 is 0 and cannot serve as a
    // divisor.
    tinyImage.srcW = 1.0f;
    LensDistortion noCalibration = lens;
    noCalibration.ldcCaliWidth = 0;
    LensDistortion overstated = lens;
    // 32 * 25 = 800 entries are claimed while the lists hold 768, so trusting the size would read
    // past their end.
    overstated.tableH = 25;  // more rows than the lists hold
    LensDistortion shortTable = lens;
    // One value short of 32 * 24 = 768. This case and the switched-off lens are passed over
    // without an error line.
    shortTable.tableX.resize(767);
    LensDistortion off = lens;
    off.ldcFlag = 0;
    const Case cases[] = {{"zero full width", noFullWidth, lens, true},
                          {"one-pixel image", tinyImage, lens, true},
                          {"no calibration width", TableCrop(), noCalibration, true},
                          {"table larger than its lists", TableCrop(), overstated, true},
                          {"fewer than 768 values", TableCrop(), shortTable, false},
                          {"switched off", TableCrop(), off, false}};
    for (const Case& c : cases) {
        // Drops the lines of earlier cases so that the count below belongs to this case alone.
        capture.Clear();
        Point2f out{-99.0f, -99.0f};
        EXPECT_EQ(c.lens.LensDistortionCorrection(c.crop, &point, &out, 0), 0) << c.what;
        EXPECT_EQ(out.x, -99.0f) << c.what;
        const std::vector<std::string> errors = capture.Texts(kLogError);
        EXPECT_EQ(errors.size(), c.logs ? 1u : 0u) << c.what;
        if (c.logs && !errors.empty()) {
            EXPECT_EQ(errors[0], "Error: Divide Zero!") << c.what;
        }
    }
}

}  // namespace
