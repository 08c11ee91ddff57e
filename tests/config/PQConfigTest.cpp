// param_pq.xml: required and optional sections, keyed elements into trees, partial sections, and
// hostile files (thousands of elements, keys out of the 32-bit range).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/base/RetCode.h"
#include "config/ConfigParse.h"
#include "config/ConfigTestSupport.h"
#include "config/KeyedParams.h"
#include "config/PQXMLConfig.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using config_test::FixturePath;
using config_test::Log;
using config_test::RecordingAllocator;
using config_test::ScratchDir;
using config_test::TuningPath;
using eis::platform::kLogError;
using eis::platform::kLogWarn;
using eis::platform::testing::LogCapture;

// These tests parse tuning XML into a PQXMLConfig and check the return code, the stored values and
// the exact log lines. Input comes from files on disk or from a copy of the required-sections
// fixture, edited as text and written to a scratch directory. ParsePQ builds the reader with a
// freshly reset recording allocator and destroys it on return, so the counts in Log() describe the
// latest parse only and can be compared once it returns. Keyed sections are trees searched through
// FindParams, while flat sections hold a single params record. A LogCapture has to be alive before
// the parse whose lines it checks.
RetCode ParsePQ(const std::string& path, Config::PQXMLConfig& config) {
    Config::ConfigParse reader(path.c_str(), RecordingAllocator());
    return reader.Parse(config);
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string instead of an error here; the callers then fail when they look for a tag to edit.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file with every required section, with `extra` added before the closing root tag.
std::string RequiredPlus(const ScratchDir& dir, const std::string& extra) {
    std::string text = ReadText(FixturePath("pq_required.xml"));
    // Searching from the end finds the closing root tag, so the extra elements come after all the
    // fixture's own and are read later than fixture elements of the same section. Without that tag
    // the position is npos and insert throws std::out_of_range.
    text.insert(text.rfind("</PQ>"), extra);
    return dir.Write("pq.xml", text);
}

// The shipped tuning has to parse with no error and no warning, so even the sections that may be
// left out must be present in it or be ones whose absence is silent. The values checked cover both
// keyed trees and flat records.
TEST(PQParse, SampleTuningFileReadsEverySectionWithoutComplaint) {
    LogCapture capture;
    Config::PQXMLConfig config;
    ASSERT_EQ(ParsePQ(TuningPath("param_pq.xml"), config), RC_Success);
    EXPECT_TRUE(capture.Texts(kLogError).empty());
    EXPECT_TRUE(capture.Texts(kLogWarn).empty());
    EXPECT_EQ(Config::FindParams(config.af, 65537)->maxLensPosCode.value, 620.0f);
    EXPECT_EQ(Config::FindParams(config.eis, 0, 0, 0, 2, 2, 4)->gyroOffsetLower.value, 2600.0f);
    EXPECT_EQ(Config::FindParams(config.disFit, 0)->posNumClearThresh.value, 10);
    EXPECT_EQ(config.faceStabilization.params.walkingEpsilon.value, 38);
    EXPECT_EQ(config.marginRelax.params.marginRelaxStart.value, 1.0f);
}

// AF is read first and is required, so its absence ends the parse with RC_NullPointer. The whole
// error list is compared, which means that a line from any later section would fail the test too.
TEST(PQParse, MissingFirstSectionFailsBeforeAnyOtherIsRead) {
    LogCapture capture;
    Config::PQXMLConfig config;
    EXPECT_EQ(ParsePQ(FixturePath("pq_no_af.xml"), config), RC_NullPointer);
    EXPECT_EQ(capture.Texts(kLogError),
              (std::vector<std::string>{"param[(nil)] tag[AF]",
                                        "AFParamsXMLParse fail!, ret[RC_NullPointer]"}));
    // A tree that received no entry still counts its root, so 1 means that nothing was stored.
    EXPECT_EQ(config.exposureTime.NodeCount(), 1u);
    // The early exit must release its buffers as well. The reader is already gone here, so
    // allocations and frees have to balance.
    EXPECT_EQ(Log().frees, Log().allocations);
}

// An element without one of its key attributes can't be placed in the tree, so a required section
// fails as a whole. The inner result is 1 for an absent attribute, as opposed to 2 for one that is
// present but not an integer (see the key range test below).
TEST(PQParse, KeyAttributeMissingFailsTheSection) {
    LogCapture capture;
    Config::PQXMLConfig config;
    EXPECT_EQ(ParsePQ(FixturePath("pq_eis_no_scene.xml"), config), RC_Error);
    EXPECT_EQ(capture.Texts(kLogError),
              (std::vector<std::string>{"result[1]", "Get camera_scene fail! ret[RC_Error]",
                                        "EISParamsXMLParse fail!, ret[RC_Error]"}));
    EXPECT_EQ(config.eis.NodeCount(), 1u);
    // Sections read before the failure keep their entries: a failed parse leaves the config partly
    // filled and does not roll it back.
    EXPECT_GT(config.oisSensor.NodeCount(), 1u);
}

// A missing optional section leaves its defaults in place and the parse still succeeds. The log
// level of the fallback line differs: the first three sections report it as an error, OISServeOn
// and DisFit as a warning, although the line about the nil element is an error for all five.
TEST(PQParse, OptionalSectionsMayBeMissing) {
    LogCapture capture;
    Config::PQXMLConfig config;
    ASSERT_EQ(ParsePQ(FixturePath("pq_required.xml"), config), RC_Success);
    EXPECT_EQ(capture.Texts(kLogError),
              (std::vector<std::string>{
                  "param[(nil)] tag[RecedeStabilization]",
                  "RecedeStabilizationParamsXMLParse fail! use default params ret[RC_NullPointer]",
                  "param[(nil)] tag[FaceDeformation]",
                  "FaceDeformationParamsXMLParse fail! use default params ret[RC_NullPointer]",
                  "param[(nil)] tag[FaceStabilization]",
                  "FaceStabilizationParamsXMLParse fail! use default params ret[RC_NullPointer]",
                  "param[(nil)] tag[OISServeOn]", "param[(nil)] tag[DisFit]"}));
    EXPECT_EQ(capture.Texts(kLogWarn),
              (std::vector<std::string>{
                  "OISServeOnParamsXMLParse fail! use default params ret[RC_NullPointer]",
                  "DisFitParamsXMLParse fail! use default params ret[RC_NullPointer]"}));
    // The required sections must still be stored although the optional ones are absent; the
    // panning coefficient below is a built-in default.
    EXPECT_EQ(Config::FindParams(config.pathSmooth3D, 0, 1, 1)->wQ3Z3D.value, 12.0f);
    EXPECT_EQ(Config::FindParams(config.distortCorrection, 0, 0)->ldcTableName.value,
              "lens_default");
    EXPECT_EQ(config.faceDeformation.params.panningCoeff.value, 4.5f);
}

// Newer than the files in use: missing, it keeps its default without a line (above); present,
// it is read like the other flat sections (a value that is not a number keeps the default).
TEST(PQParse, MarginRelaxIsReadWhenPresent) {
    ScratchDir dir;
    Config::PQXMLConfig config;
    EXPECT_EQ(config.marginRelax.params.marginRelaxStart.value, 1.0f);
    ASSERT_EQ(ParsePQ(RequiredPlus(dir,
                                   "<MarginRelax><marginRelaxStart>0.8</marginRelaxStart>"
                                   "</MarginRelax>"),
                      config),
              RC_Success);
    EXPECT_EQ(config.marginRelax.params.marginRelaxStart.value, 0.8f);

    // A second, untouched config is needed: the first one now holds 0.8, which would hide whether
    // an unreadable value leaves the default of 1.0 alone.
    Config::PQXMLConfig broken;
    ASSERT_EQ(ParsePQ(RequiredPlus(dir,
                                   "<MarginRelax><marginRelaxStart>x</marginRelaxStart>"
                                   "</MarginRelax>"),
                      broken),
              RC_Success);
    EXPECT_EQ(broken.marginRelax.params.marginRelaxStart.value, 1.0f);
}

// Three rules in one file. A repeated key replaces the earlier entry, a keyed element that lacks a
// child is not stored and ends its section, and one face deformation value is fixed whatever the
// file says. The parse succeeds because both affected optional sections fall back without failing
// it.
TEST(PQParse, DuplicatesPartialElementsAndTheFixedLatency) {
    ScratchDir dir;
    const std::string path = RequiredPlus(dir, R"(
    <AF camera_index="0"><minLensPosCode>1</minLensPosCode><maxLensPosCode>2</maxLensPosCode>
        <maxFactor>0.3</maxFactor></AF>
    <AF camera_index="0"><minLensPosCode>5</minLensPosCode><maxLensPosCode>6</maxLensPosCode>
        <maxFactor>0.7</maxFactor></AF>
    <DisFit camera_index="0"><posDiffAbsThresh>0.1</posDiffAbsThresh>
        <posDiffStdFactorThresh>2</posDiffStdFactorThresh><expoThreshDisReduce>9</expoThreshDisReduce>
        <posDiffStdThresh>3</posDiffStdThresh><posNumClearThresh>4</posNumClearThresh></DisFit>
    <DisFit camera_index="1"><posDiffAbsThresh>0.2</posDiffAbsThresh>
        <posDiffStdFactorThresh>2</posDiffStdFactorThresh><expoThreshDisReduce>9</expoThreshDisReduce>
        <posDiffStdThresh>3</posDiffStdThresh></DisFit>
    <DisFit camera_index="2"><posDiffAbsThresh>0.3</posDiffAbsThresh>
        <posDiffStdFactorThresh>2</posDiffStdFactorThresh><expoThreshDisReduce>9</expoThreshDisReduce>
        <posDiffStdThresh>3</posDiffStdThresh><posNumClearThresh>4</posNumClearThresh></DisFit>
    <FaceDeformation>
        <faceDeformationCorrectionEnable>1</faceDeformationCorrectionEnable>
        <rotationLatencyForMainAxis>9</rotationLatencyForMainAxis>
        <faceDeformationThreshlod>0.5</faceDeformationThreshlod><panningCoeff>3</panningCoeff>
        <enterPanningCounterSelfieForFace>1</enterPanningCounterSelfieForFace>
        <exitPanningCounterSelfieForFace>2</exitPanningCounterSelfieForFace>
        <maxPanningCounterSelfie>3</maxPanningCounterSelfie>
        <minPanningCounterSelfie>4</minPanningCounterSelfie>
        <maxPanningRSCorrectionRatio>0.6</maxPanningRSCorrectionRatio>
        <minPanningRSCorrectionRatio>0.2</minPanningRSCorrectionRatio>
    </FaceDeformation>
)");
    LogCapture capture;
    Config::PQXMLConfig config;
    ASSERT_EQ(ParsePQ(path, config), RC_Success);

    // Both AF elements use camera 0, with 0.3 first and 0.7 second, so 0.7 shows that the later
    // one wins.
    EXPECT_EQ(Config::FindParams(config.af, 0)->maxFactor.value, 0.7f);
    EXPECT_EQ(Config::FindParams(config.disFit, 0)->posDiffAbsThresh.value, 0.1f);
    // Camera 1 has no posNumClearThresh, so it is not stored. Camera 2 is complete but comes after
    // it and is never reached, while camera 0, read before the failure, stays.
    EXPECT_EQ(Config::FindParams(config.disFit, 1), nullptr);
    EXPECT_EQ(Config::FindParams(config.disFit, 2), nullptr);
    const std::vector<std::string> warnings = capture.Texts(kLogWarn);
    // The first warning belongs to another section, so only the second is compared. The size is
    // asserted first because indexing a shorter vector would be undefined.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], "DisFitParamsXMLParse fail! use default params ret[RC_NullPointer]");

    const Config::FaceDeformationParams& face = config.faceDeformation.params;
    EXPECT_EQ(face.faceDeformationCorrectionEnable.value, 1);
    // The file says 9, but the parsed latency is 4.
    EXPECT_EQ(face.rotationLatencyForMainAxis.value, 4);
    EXPECT_EQ(face.minPanningRSCorrectionRatio.value, 0.2f);
}

// Each of the 5000 elements has its own camera index, so the tree grows 5000 children under one
// root. The threshold is twice the index, which ties each value to its key: 4321 must give 8642.
TEST(PQParseHostile, ThousandsOfKeyedElements) {
    ScratchDir dir;
    const int count = 5000;
    std::string extra;
    for (int i = 0; i < count; ++i) {
        extra += "<OISServeOn camera_index=\"" + std::to_string(i) + "\"><expoThresh>" +
                 std::to_string(i * 2) + "</expoThresh></OISServeOn>\n";
    }
    Config::PQXMLConfig config;
    ASSERT_EQ(ParsePQ(RequiredPlus(dir, extra), config), RC_Success);
    // The extra one is the root, so 5001 nodes are expected.
    EXPECT_EQ(config.oisServeOn.NodeCount(), static_cast<size_t>(count) + 1);
    EXPECT_EQ(Config::FindParams(config.oisServeOn, 4321)->expoThresh.value, 8642);
    EXPECT_EQ(Log().frees, Log().allocations);
}

// The numeric keys lie just outside the int32_t range or at 2^32 in decimal and hexadecimal.
// Truncated to 32 bits, 4294967296 would become 0 and silently land on camera 0, so such keys must
// be rejected like plain text, and the required AF section must fail with them.
TEST(PQParseHostile, KeysBeyondThirtyTwoBitsAreNotIntegers) {
    for (const char* key :
         {"4294967296", "2147483648", "-2147483649", "0x100000000", "", "camera"}) {
        ScratchDir dir;
        const std::string element =
            std::string("<AF camera_index=\"") + key +
            "\"><minLensPosCode>1</minLensPosCode>"
            "<maxLensPosCode>2</maxLensPosCode><maxFactor>3</maxFactor></AF>";
        std::string text = ReadText(FixturePath("pq_required.xml"));
        // The bad element goes in front of the fixture's first AF, so it is the first one read and
        // its error is the first line in the log.
        text.insert(text.find("<AF "), element);
        LogCapture capture;
        Config::PQXMLConfig config;
        EXPECT_EQ(ParsePQ(dir.Write("pq.xml", text), config), RC_Error) << key;
        const std::vector<std::string> errors = capture.Texts(kLogError);
        // Guards the access to errors[0]. A failed ASSERT leaves the whole test body, so the
        // remaining keys are not tried after it.
        ASSERT_FALSE(errors.empty()) << key;
        EXPECT_EQ(errors[0], "result[2]") << key;
    }
}

// Counterpart of the test above: the largest and smallest int32_t values are valid keys. Different
// factors, 0.25 and 0.5, show that the two are not mixed up.
TEST(PQParseHostile, KeysAtTheThirtyTwoBitLimitsAreRead) {
    ScratchDir dir;
    const std::string path = RequiredPlus(dir, R"(
    <AF camera_index="2147483647"><minLensPosCode>1</minLensPosCode><maxLensPosCode>2</maxLensPosCode>
        <maxFactor>0.25</maxFactor></AF>
    <AF camera_index="-2147483648"><minLensPosCode>1</minLensPosCode><maxLensPosCode>2</maxLensPosCode>
        <maxFactor>0.5</maxFactor></AF>)");
    Config::PQXMLConfig config;
    ASSERT_EQ(ParsePQ(path, config), RC_Success);
    EXPECT_EQ(Config::FindParams(config.af, INT32_MAX)->maxFactor.value, 0.25f);
    EXPECT_EQ(Config::FindParams(config.af, INT32_MIN)->maxFactor.value, 0.5f);
}

TEST(PQParseHostile, HugeTextValueIsKeptVerbatim) {
    ScratchDir dir;
    // 2^20 characters, a little over a million, to show that text values are not cut to a fixed
    // buffer size.
    const std::string name(1 << 20, 'n');
    std::string text = ReadText(FixturePath("pq_required.xml"));
    const std::string marker = "lens_default";
    // Only the first occurrence of the marker is replaced, and the name is compared in full below.
    text.replace(text.find(marker), marker.size(), name);
    Config::PQXMLConfig config;
    ASSERT_EQ(ParsePQ(dir.Write("pq.xml", text), config), RC_Success);
    EXPECT_EQ(Config::FindParams(config.distortCorrection, 1, 1)->ldcTableName.value, name);
}

}  // namespace
