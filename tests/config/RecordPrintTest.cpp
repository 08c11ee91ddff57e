// The dump lines: every record's format names each of its items with the right conversion, and
// the three lines that deviate from the common pattern come out exactly as they always have.
#include <gtest/gtest.h>

#include <string>

#include "config/AlgoParams.h"
#include "config/ConfigTestSupport.h"
#include "config/PQFlatParams.h"
#include "config/PQKeyedParams.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

// The fixture holds no state; it hands the record type to the typed test, which is instantiated
// once per entry of Records. An entry must be default constructible, offer kPrintFormat and work
// with ItemsOf.
template <typename Record>
class RecordFormat : public ::testing::Test {};

using Records = ::testing::Types<
    Config::ControlFlagParams, Config::AlgoSolvingParams, Config::RatioThreshParams,
    Config::AbnormalJudgeParams, Config::MotionStatusParams, Config::ResolutionSizeParams,
    Config::AFParams, Config::ExpoParams, Config::OISSensorParams, Config::EISParams,
    Config::DistortParams, Config::RecedeStabilizationParams, Config::ScalingModeParams,
    Config::RecedePadFreeParams, Config::PathSmooth5DParams, Config::PathSmooth3DParams,
    Config::OISServeOnParams, Config::DisFitParams, Config::FaceDeformationParams,
    Config::FaceStabilizationParams, Config::AFAttributes, Config::ExpoAttributes,
    Config::OISSensorAttributes, Config::EISAttributes, Config::DistortAttributes,
    Config::RecedeStabilizationAttributes, Config::ScalingModeAttributes,
    Config::RecedePadFreeAttributes, Config::PathSmooth5DAttributes, Config::PathSmooth3DAttributes,
    Config::OISServeOnAttributes, Config::DisFitAttributes>;
TYPED_TEST_SUITE(RecordFormat, Records);

// Formats a default record with its own kPrintFormat. FormatItems reports a mismatch through its
// return value, so an item added without a conversion fails here, and the line built so far is
// shown with the failure.
TYPED_TEST(RecordFormat, ConversionsMatchTheItems) {
    const TypeParam record;
    std::string line;
    EXPECT_TRUE(Config::FormatItems(Config::ItemsOf(record), TypeParam::kPrintFormat, line))
        << line;
}

TEST(ItemLine, MismatchedFormatsAreReported) {
    const Config::AlgoSolvingParams record;
    std::string line;
    // calStepPre holds the integer 1, which %f does not fit: its value becomes a question mark,
    // the rest of the line is still written, and the call returns false.
    EXPECT_FALSE(Config::FormatItems(Config::ItemsOf(record), "%s:%f, %s:%d", line));
    EXPECT_EQ(line, "calStepPre:?, calStepRec:3");
    // The record has two items, so one name and value pair is too few and three pairs are too
    // many.
    EXPECT_FALSE(Config::FormatItems(Config::ItemsOf(record), "%s:%d", line));
    EXPECT_FALSE(Config::FormatItems(Config::ItemsOf(record), "%s:%d %s:%d %s:%d", line));
    // The doubled percent sign prints one and uses up no item.
    EXPECT_TRUE(Config::FormatItems(Config::ItemsOf(record), "100%% %s:%d %s:%d", line));
    EXPECT_EQ(line, "100% calStepPre:1 calStepRec:3");
}

// Returns the one debug line that Print writes, or a count such as "(0 lines)", so that a wrong
// number of lines shows up as a readable mismatch in the caller.
std::string PrintedLine(const Config::EISXMLParams& record) {
    config_test::WorkflowLines on;
    eis::platform::testing::LogCapture capture;
    record.Print();
    const auto lines = capture.Texts(eis::platform::kLogDebug);
    return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " lines)";
}

TEST(RecordPrint, DeviatingLinesAreWrittenAsBefore) {
    // The deviation here is the missing space between the wQrZ3D value and wQ1Z3D.
    EXPECT_EQ(PrintedLine(Config::PathSmooth3DParams()),
              "param_pq.xml wQrX3D:1.000000, wQ1X3D:5.000000, wQ2X3D:20.000000, "
              "wQ3X3D:20.000000, wQrY3D:1.000000, wQ1Y3D:5.000000, wQ2Y3D:20.000000, "
              "wQ3Y3D:20.000000, wQrZ3D:1.000000,wQ1Z3D:5.000000, wQ2Z3D:20.000000, "
              "wQ3Z3D:20.000000");
    // This line ends in a comma, and the spelling of faceDeformationThreshlod is part of the
    // expected text.
    EXPECT_EQ(PrintedLine(Config::FaceDeformationParams()),
              "param_pq.xml faceDeformationCorrectionEnable:0, rotationLatencyForMainAxis:4, "
              "faceDeformationThreshlod:0.800000, panningCoeff:4.500000, "
              "enterPanningCounterSelfieForFace:15, exitPanningCounterSelfieForFace:15, "
              "maxPanningCounterSelfie:30, minPanningCounterSelfie:0, "
              "maxPanningRSCorrectionRatio:0.650000, minPanningRSCorrectionRatio:0.250000,");
    // No space follows the comma after faceEpsilonUpper, and no comma follows faceEpsilonLower.
    EXPECT_EQ(PrintedLine(Config::FaceStabilizationParams()),
              "param_pq.xml faceStabilizationEnable:0, walkingEpsilon:38, faceEpsilonUpper:400,"
              "faceEpsilonLower:250 faceEpsilonRatio:1.000000, faceEpsilonIncrementStep:6, "
              "faceEpsilonDecrementStep:8, faceEpsilonUpperDecrementStep:20, "
              "faceEpsilonLowerDecrementStep:20, faceMotionStd:100, faceMotionIncreaseStep:50");
    EXPECT_EQ(PrintedLine(Config::OISSensorParams()),
              "param_pq.xml translationGainX:0.282600, translationGainY:0.481700, "
              "oisAxisAngle:0, offsetTime:0.010800");
}

TEST(RecordPrint, KeyRecordsPrintTheirKeys) {
    Config::RecedePadFreeAttributes keys;
    // The two keys left unset print as -1.
    keys.fps.value = 2;
    config_test::WorkflowLines on;
    eis::platform::testing::LogCapture capture;
    keys.Print();
    EXPECT_EQ(capture.Texts(eis::platform::kLogDebug),
              std::vector<std::string>{"param_pq.xml fps:2, stabMode:-1, resolution:-1"});
}

}  // namespace
