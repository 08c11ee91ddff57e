// Codes and error lines seen by a C caller that builds its records byte by byte.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "common/base/RetCode.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/api/CCaller.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// Its 24 bytes match the allocator size that cc_create_record declares.
uint8_t g_allocatorRecord[24];

std::vector<std::string> ErrorLines(const LogCapture& capture) {
    return capture.Texts(kLogError);
}

// Each expected line is a regular expression matched against the whole text after the prefix.
void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
    // A count mismatch has to return here, as the loop indexes both vectors with the same i. It
    // also prints the first line received, if there was one.
    ASSERT_EQ(lines.size(), patterns.size()) << (lines.empty() ? "" : lines[0]);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i])))
            << lines[i] << "\n  !~ " << patterns[i];
    }
}

// One row of the create table: a good record is built, edit changes it, and the call then declares
// the two sizes. The lines are the expected errors in order, and an empty list means that none may
// appear.
struct CreateCase {
    const char* name;
    std::function<void(uint8_t*)> edit;
    size_t paramSize;
    size_t resultSize;
    RetCode code;
    std::vector<std::string> lines;
};

class CreateFromC : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateFromC, GivesTheCodeAndLinesOfTheRecord) {
    const CreateCase& c = GetParam();
    uint8_t record[CC_CREATE_PARAM_SIZE];
    cc_create_record(record, 2, g_allocatorRecord);
    c.edit(record);
    // A value that is never dereferenced; it only shows whether the call wrote to the
    // out-pointer's target.
    void* sentinel = reinterpret_cast<void*>(0x1234);
    void* handle = sentinel;
    LogCapture capture;
    // Must stop on a wrong code, because the branch below uses the expected code to decide whether
    // the handle may be destroyed.
    ASSERT_EQ(cc_create(&handle, record, c.paramSize, c.resultSize), c.code);
    // Compared before the destroy call, so lines logged while destroying do not count.
    ExpectLines(ErrorLines(capture), c.lines);
    if (c.code == RC_Success) {
        ASSERT_NE(handle, sentinel);
        EXPECT_EQ(cc_destroy(handle), RC_Success);
    } else {
        EXPECT_EQ(handle, sentinel);  // a refused call leaves the out-pointer's target alone
    }
}

TEST(CreateFromC, NamesTheCodeFromThePublicHeader) {
    uint8_t record[CC_CREATE_PARAM_SIZE];
    cc_create_record(record, 2, g_allocatorRecord);
    LogCapture capture;
    EXPECT_EQ(cc_short_record_is_invalid_argument(record), 1);
}

// Addresses differ between runs and the sizes differ between cases, so both are matched as
// patterns, while the two sizeof values, 380 and 64, are fixed.
const char* kSizesLine =
    R"(handle\[0x[0-9a-f]+\] param\[0x[0-9a-f]+\] paramSize\[\d+\] sizeof\(EISTNRCreateParam\)\[380\] )"
    R"(result\[0x[0-9a-f]+\] resultSize\[\d+\] sizeof\(EISTNRCreateResult\)\[64\])";
// One pattern serves all three null-pointer cases: the log line names the three pointers together,
// whichever is null, and the wildcards accept each way of printing them.
const char* kPointersLine = R"(allocator\[.*\] callerHandle\[.*\] dynamicCropCallBackFunc\[.*\])";

// A wrong declared size ends with the sizes line alone. A wrong field inside the record gives two
// lines, first the detail and then the CheckCreateAlgoParam summary with the code's name.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateFromC,
    ::testing::Values(
        CreateCase{"good", [](uint8_t*) {}, 380, 64, RC_Success, {}},
        CreateCase{"nullOpenGlCallbacks",
                   [](uint8_t* r) {
                       // These three callbacks are optional: creation succeeds with them null,
                       // unlike the pointers at 4, 20 and 116 further down.
                       for (size_t at : {28, 36, 44})
                           cc_set_pointer(r, at, nullptr);
                   },
                   380,
                   64,
                   RC_Success,
                   {}},
        CreateCase{"paramSizeOneShort", [](uint8_t*) {}, 379, 64, RC_InvalidArgument, {kSizesLine}},
        CreateCase{"resultSizeOneOver", [](uint8_t*) {}, 380, 65, RC_InvalidArgument, {kSizesLine}},
        CreateCase{"allocatorSize16",
                   [](uint8_t* r) { cc_set_allocator_size(r, 16); },
                   380,
                   64,
                   RC_InvalidArgument,
                   {R"(allocatorSize\[16\] sizeof\(qta_algo_mem_allocator_t\)\[24\])",
                    R"(CheckCreateAlgoParam failed, ret\[RC_InvalidArgument\])"}},
        CreateCase{"nullAllocator",
                   [](uint8_t* r) { cc_set_pointer(r, 4, nullptr); },
                   380,
                   64,
                   RC_NullPointer,
                   {kPointersLine, R"(CheckCreateAlgoParam failed, ret\[RC_NullPointer\])"}},
        CreateCase{"nullCallerHandle",
                   [](uint8_t* r) { cc_set_pointer(r, 20, nullptr); },
                   380,
                   64,
                   RC_NullPointer,
                   {kPointersLine, R"(CheckCreateAlgoParam failed, ret\[RC_NullPointer\])"}},
        CreateCase{"nullDynamicCrop",
                   [](uint8_t* r) { cc_set_pointer(r, 116, nullptr); },
                   380,
                   64,
                   RC_NullPointer,
                   {kPointersLine, R"(CheckCreateAlgoParam failed, ret\[RC_NullPointer\])"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Requests go to a created handle that was never started: a request that passes the check
// ends at the missing core.
struct WarpCase {
    const char* name;
    std::function<void(uint8_t*)> edit;
    // RC_NullPointer alone is ambiguous here: it is the code both for a request that passes the
    // check and meets the missing core, and for a refused null data pointer. The expected lines
    // tell the two apart.
    RetCode code;
    std::vector<std::string> lines;
};

// Creates a fresh handle for each test and destroys it afterwards, without starting a stream. It
// also serves the TEST_F cases at the end, which works as long as they do not call GetParam.
class CalculateFromC : public ::testing::TestWithParam<WarpCase> {
  protected:
    void SetUp() override {
        uint8_t record[CC_CREATE_PARAM_SIZE];
        cc_create_record(record, 0, g_allocatorRecord);
        // A fatal failure here makes GoogleTest skip the test body, so no request is sent to a
        // handle that was not created.
        ASSERT_EQ(cc_create(&m_handle, record, CC_CREATE_PARAM_SIZE, CC_CREATE_RESULT_SIZE),
                  RC_Success);
    }
    void TearDown() override { cc_destroy(m_handle); }
    void* m_handle = nullptr;
};

// Room for four 96-byte samples, the largest pack that the table expects to pass. The contents
// stay zero, as the cases concern only sizes, counts and pointers.
uint8_t g_samples[4 * CC_GYRO_SAMPLE_SIZE];
const char* kNoCore =
    R"(handle\[0x[0-9a-f]+\] has no core: the stream was not started, ret\[RC_NullPointer\])";

// Builds a pattern, not plain text: the brackets are escaped for the regular expression, and the
// code's name is inserted between them.
std::string CheckFailed(const char* code) {
    return std::string(R"(CheckCalculateWarpInfoParam failed, ret\[)") + code + R"(\])";
}

TEST_P(CalculateFromC, GivesTheCodeAndLinesOfTheRequest) {
    const WarpCase& c = GetParam();
    uint8_t record[CC_WARP_PARAM_SIZE];
    cc_warp_record(record, 7, 33000000);
    c.edit(record);
    LogCapture capture;
    EXPECT_EQ(cc_calculate(m_handle, record, CC_WARP_PARAM_SIZE), c.code);
    ExpectLines(ErrorLines(capture), c.lines);
}

// Refused rows expect a detail line followed by the CheckFailed line, while rows that pass expect
// only kNoCore. The rules differ by pack: a gyro element size of 0 is refused only when the pack
// is marked valid, but an IFOVC size of 32 is refused even when it is not. A gyro count of 3
// without data is refused although the pack is marked invalid. Faces without info give
// RC_InvalidArgument, whereas feature frames without data give RC_NullPointer.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculateFromC,
    ::testing::Values(
        WarpCase{"emptyRequest", [](uint8_t*) {}, RC_NullPointer, {kNoCore}},
        WarpCase{"invalidGyroPackOfSizeZero",
                 [](uint8_t* r) { cc_set_pack(r, CC_GYRO, 0, nullptr, 0, 0); },
                 RC_NullPointer,
                 {kNoCore}},
        WarpCase{"validGyroPackOfSizeZero",
                 [](uint8_t* r) { cc_set_pack(r, CC_GYRO, 1, g_samples, 0, 1); },
                 RC_InvalidArgument,
                 {R"(gyroDataStuctSize\[0\] sizeof\(GyroData\)\[96\] isValid\[1\])",
                  CheckFailed("RC_InvalidArgument")}},
        WarpCase{"validGyroPack",
                 [](uint8_t* r) { cc_set_pack(r, CC_GYRO, 1, g_samples, 96, 4); },
                 RC_NullPointer,
                 {kNoCore}},
        WarpCase{"gyroCountWithoutSamples",
                 [](uint8_t* r) { cc_set_pack(r, CC_GYRO, 0, nullptr, 0, 3); },
                 RC_NullPointer,
                 {R"(gyroPack data\[\(nil\)\] dataArrayLen\[3\])", CheckFailed("RC_NullPointer")}},
        WarpCase{"oisElementSize95",
                 [](uint8_t* r) { cc_set_pack(r, CC_OIS, 1, g_samples, 95, 1); },
                 RC_InvalidArgument,
                 {R"(oisDataStructSize\[95\] sizeof\(OISData_Interf\)\[96\])",
                  CheckFailed("RC_InvalidArgument")}},
        WarpCase{"accElementSize97",
                 [](uint8_t* r) { cc_set_pack(r, CC_ACC, 1, g_samples, 97, 1); },
                 RC_InvalidArgument,
                 {R"(accDataStructSize\[97\] sizeof\(AccData\)\[96\])",
                  CheckFailed("RC_InvalidArgument")}},
        WarpCase{"laserElementSize96",
                 [](uint8_t* r) { cc_set_pack(r, CC_LASER, 1, g_samples, 96, 1); },
                 RC_InvalidArgument,
                 {R"(laserDataStructSize\[96\] sizeof\(LaserData\)\[72\])",
                  CheckFailed("RC_InvalidArgument")}},
        WarpCase{"laserElementSize72",
                 [](uint8_t* r) { cc_set_pack(r, CC_LASER, 1, g_samples, 72, 1); },
                 RC_NullPointer,
                 {kNoCore}},
        WarpCase{"faceCountWithoutInfo",
                 [](uint8_t* r) { cc_set_face_pack(r, 1, nullptr, 2); },
                 RC_InvalidArgument,
                 {R"(FaceInfoPack isValid\[1\] faceInfo.nFaceCount\[2\])",
                  CheckFailed("RC_InvalidArgument")}},
        WarpCase{"noFacesWithoutInfo",
                 [](uint8_t* r) { cc_set_face_pack(r, 1, nullptr, 0); },
                 RC_NullPointer,
                 {kNoCore}},
        WarpCase{"invalidIfovcPackOfSize32",
                 [](uint8_t* r) { cc_set_pack(r, CC_IFOVC, 0, nullptr, 32, 0); },
                 RC_InvalidArgument,
                 {R"(ifovcDataStructSize\[32\] sizeof\(IfovcData\)\[64\] isValid\[0\])",
                  CheckFailed("RC_InvalidArgument")}},
        WarpCase{"ifovcPackOfSize64",
                 [](uint8_t* r) { cc_set_pack(r, CC_IFOVC, 1, g_samples, 64, 2); },
                 RC_NullPointer,
                 {kNoCore}},
        WarpCase{"satElementSize63",
                 [](uint8_t* r) { cc_set_pack(r, CC_SAT, 1, g_samples, 63, 1); },
                 RC_InvalidArgument,
                 {R"(satMatrixStuctSize\[63\] sizeof\(SatMatrix\)\[64\] isValid\[1\])",
                  CheckFailed("RC_InvalidArgument")}},
        WarpCase{
            "featureCountWithoutFrames",
            [](uint8_t* r) { cc_set_feature_pack(r, nullptr, 1); },
            RC_NullPointer,
            {R"(featurePack frames\[\(nil\)\] frameCount\[1\])", CheckFailed("RC_NullPointer")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculateFromC, RefusesARequestOneByteShort) {
    uint8_t record[CC_WARP_PARAM_SIZE];
    cc_warp_record(record, 1, 0);
    LogCapture capture;
    // The buffer is full size and only the declared size is short, 1276 against 1277. The refusal
    // comes with the sizes line alone, without the CheckCalculateWarpInfoParam summary that
    // follows a bad field.
    EXPECT_EQ(cc_calculate(m_handle, record, CC_WARP_PARAM_SIZE - 1), RC_InvalidArgument);
    ExpectLines(ErrorLines(capture),
                {R"(handle\[0x[0-9a-f]+\] param\[0x[0-9a-f]+\] paramSize\[1276\] )"
                 R"(sizeof\(CalculateWarpInfoParam\)\[1277\] result\[0x[0-9a-f]+\] )"
                 R"(resultSize\[9279\] sizeof\(CalculateWarpInfoResult\)\[9279\])"});
}

TEST_F(CalculateFromC, LimitsFeaturePointCountsToTheArrays) {
    static uint8_t frames[2][CC_FEATURE_FRAME_SIZE];
    // The two frames sit on either side of the limit: 200 points pass silently, and 201 is cut to
    // 200 with a warning that names the frame by its zero-based index.
    cc_feature_frame(frames[0], 200);
    cc_feature_frame(frames[1], 201);
    uint8_t record[CC_WARP_PARAM_SIZE];
    cc_warp_record(record, 1, 0);
    cc_set_feature_pack(record, frames, 2);
    LogCapture capture;
    // The code comes from the missing core, not from a refusal: an excessive point count is
    // limited and the request goes on, as the single kNoCore error line confirms.
    EXPECT_EQ(cc_calculate(m_handle, record, CC_WARP_PARAM_SIZE), RC_NullPointer);
    EXPECT_EQ(capture.Texts(eis::platform::kLogWarn),
              std::vector<std::string>{"featurePack frame[1] pointCount[201] limited to [200]"});
    ExpectLines(ErrorLines(capture), {kNoCore});
}

}  // namespace
