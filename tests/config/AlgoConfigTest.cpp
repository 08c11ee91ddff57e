// param_algo.xml: sections, items, defaults, the fall-back of partial sections, the dump lines
// and the copy-out operations.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/base/RetCode.h"
#include "config/AlgoXMLConfig.h"
#include "config/ConfigParse.h"
#include "config/ConfigTestSupport.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using config_test::FixturePath;
using config_test::RecordingAllocator;
using config_test::TuningPath;
using config_test::WorkflowLines;
using eis::platform::kLogDebug;
using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// Asking for a recording allocator resets the shared counts, so after this call they describe this
// parse alone. The reader is gone on return, and the tests look only at what the configuration
// kept.
RetCode ParseAlgo(const std::string& path, Config::AlgoXMLConfig& config) {
    Config::ConfigParse reader(path.c_str(), RecordingAllocator());
    return reader.Parse(config);
}

template <typename Item>
void ExpectItem(const Item& got, const Item& want) {
    EXPECT_EQ(got.value, want.value) << want.name;
}

// Every item of `record` holds the value of a freshly constructed record.
template <typename Record>
void ExpectRecordDefaults(const Record& record) {
    const Record defaults{};
    std::apply(
        [&](const auto&... want) {
            // The fold walks both packs in step and compares the nth item with the nth default.
            // Both lists come from ItemsOf on the same record type, so their lengths and order
            // agree.
            std::apply([&](const auto&... got) { (ExpectItem(got, want), ...); },
                       Config::ItemsOf(record));
        },
        Config::ItemsOf(defaults));
}

void ExpectDefaults(const Config::AlgoXMLConfig& config) {
    ExpectRecordDefaults(config.controlFlag.params);
    ExpectRecordDefaults(config.algoSolving.params);
    ExpectRecordDefaults(config.ratioThresh.params);
    ExpectRecordDefaults(config.abnormalJudge.params);
    ExpectRecordDefaults(config.motionStatus.params);
    ExpectRecordDefaults(config.defaultResolutionSize.params);
}

// A file of size 0 fails in the read step, before any section is looked up. That is why there are
// two error lines here and none about a missing section.
TEST(AlgoParse, UnreadableFileFailsWithReadCodeAndKeepsDefaults) {
    LogCapture capture;
    Config::AlgoXMLConfig config;
    EXPECT_EQ(ParseAlgo(FixturePath("empty.xml"), config), RC_Error);
    ExpectDefaults(config);
    EXPECT_EQ(capture.Texts(kLogError),
              (std::vector<std::string>{"fileSize 0", "Config::ReadConfig failed! ret[RC_Error]"}));
}

// A missing section is not fatal for this file: every one of the six falls back to its defaults
// and the parse still returns RC_Success. The cost is two error lines per section, hence 12.
TEST(AlgoParse, RootOnlyGivesSixDefaultSectionsAndSucceeds) {
    LogCapture capture;
    Config::AlgoXMLConfig config;
    EXPECT_EQ(ParseAlgo(FixturePath("root_only.xml"), config), RC_Success);
    ExpectDefaults(config);
    std::vector<std::string> errors = capture.Texts(kLogError);
    ASSERT_EQ(errors.size(), 12u);
    const char* parsers[] = {"ControlFlagParamsXMLParse",  "AlgoSolvingParamsXMLParse",
                             "RatioThreshParamsXMLParse",  "AbnormalJudgeParamsXMLParse",
                             "MotionStatusParamsXMLParse", "ResolutionSizeParamsXMLParse"};
    const char* sections[] = {"ControlFlag",   "AlgoSolving",  "RatioThresh",
                              "AbnormalJudge", "MotionStatus", "DefaultResolutionSize"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(errors[2 * i], std::string("param[(nil)] tag[") + sections[i] + "]");
        EXPECT_EQ(errors[2 * i + 1],
                  std::string(parsers[i]) + " fail! use default params ret[RC_NullPointer]");
    }
}

TEST(AlgoParse, PartialSectionsKeepReadValuesBeforeTheGapAndDefaultsAfter) {
    LogCapture capture;
    Config::AlgoXMLConfig config;
    ASSERT_EQ(ParseAlgo(FixturePath("algo_partial.xml"), config), RC_Success);

    // Reading stops at the first missing item. algoType and fovcFlag come before the gap and keep
    // their file values, while ldcFlag and the items after it stay at their defaults, even though
    // the section is reported as failed.
    const auto& flags = config.controlFlag.params;  // first ControlFlag element, lacks ldcFlag
    EXPECT_EQ(flags.algoType.value, 3);
    EXPECT_EQ(flags.fovcFlag.value, 1);
    EXPECT_EQ(flags.ldcFlag.value, 0);
    EXPECT_EQ(flags.satFlag.value, 0);
    EXPECT_EQ(flags.oisFlag.value, 1);
    EXPECT_EQ(flags.expoDirect.value, -1);

    // Both items end at 3 for different reasons: the fraction of 3.7 is dropped, while the text
    // that is no number leaves the default in place.
    EXPECT_EQ(config.algoSolving.params.calStepPre.value, 3);  // "3.7"
    EXPECT_EQ(config.algoSolving.params.calStepRec.value, 3);  // not a number: default
    EXPECT_EQ(config.ratioThresh.params.eisDiffOpenRatio.value, 2.0f);
    EXPECT_EQ(config.ratioThresh.params.beginRatio5D.value, 7.5f);

    // Unlike a missing element, an unusable text does not end the section. The item keeps its
    // default, reading goes on, and the exact error list below has no line for it.
    const auto& abnormal = config.abnormalJudge.params;  // out of range, nan, inf, empty
    EXPECT_EQ(abnormal.imuEscapeCountThresh.value, 5);
    EXPECT_EQ(abnormal.oisTimeGapMinFactor.value, 0.75f);
    EXPECT_EQ(abnormal.oisTimeGapMaxFactor.value, 1.25f);
    EXPECT_EQ(abnormal.gyroTimeGapMinFactor.value, 0.75f);
    EXPECT_EQ(abnormal.gyroTimeGapMaxFactor.value, 1.5f);

    EXPECT_EQ(config.defaultResolutionSize.params.width.value, 1920.0f);  // first element wins
    EXPECT_EQ(config.defaultResolutionSize.params.height.value, 1080.0f);

    // Just two things are reported: the gap at ldcFlag, which also brings the fall-back line of
    // its section, and the absent MotionStatus section.
    EXPECT_EQ(capture.Texts(kLogError),
              (std::vector<std::string>{
                  "param[(nil)]", "Get ldcFlag fail! ret[RC_NullPointer]",
                  "ControlFlagParamsXMLParse fail! use default params ret[RC_NullPointer]",
                  "param[(nil)] tag[MotionStatus]",
                  "MotionStatusParamsXMLParse fail! use default params ret[RC_NullPointer]"}));
}

TEST(AlgoParse, SampleTuningFileReadsEverySection) {
    LogCapture capture;
    Config::AlgoXMLConfig config;
    ASSERT_EQ(ParseAlgo(TuningPath("param_algo.xml"), config), RC_Success);
    EXPECT_TRUE(capture.Texts(kLogError).empty());
    EXPECT_EQ(config.controlFlag.params.algoType.value, 1);
    EXPECT_EQ(config.motionStatus.params.panningCountThreshExitFactor.value, 0.1f);
}

TEST(AlgoPrint, EverySectionIsPrintedOnceWithItsExactLine) {
    // The switch has to be on before the parse, because the sections print themselves while they
    // are read; the test never calls Print.
    WorkflowLines on;
    LogCapture capture;
    Config::AlgoXMLConfig config;
    ASSERT_EQ(ParseAlgo(TuningPath("param_algo.xml"), config), RC_Success);
    std::vector<std::string> prints;
    for (const auto& record : capture.Records()) {
        // The capture also holds other debug lines, so the function prefix picks out those written
        // by Print. StripPrefix then leaves the bare text for the exact comparison.
        if (record.priority == kLogDebug && record.text.rfind("[Print.", 0) == 0) {
            prints.push_back(eis::platform::testing::StripPrefix(record.text));
        }
    }
    ASSERT_EQ(prints.size(), 6u);
    EXPECT_EQ(prints[0],
              "param_algo.xml algoType:1, fovcFlag:0, ldcFlag:0, satFlag:0, disFlag:0, oisFlag:1, "
              "gridCalMode:0, expoDirect:-1");
    // The lines follow the parse order, so index 3 is AbnormalJudge and index 5 is
    // DefaultResolutionSize. Floats appear with six decimals, 0.75 as 0.750000.
    EXPECT_EQ(prints[3],
              "param_algo.xml imuEscapeCountThresh:5, oisTimeGapMinFactor:0.750000, "
              "oisTimeGapMaxFactor:1.250000, gyroTimeGapMinFactor:0.750000, "
              "gyroTimeGapMaxFactor:1.250000");
    EXPECT_EQ(prints[5], "param_algo.xml width:2400.000000, height:1352.000000");
}

// No WorkflowLines object is alive here, so a direct call to Print must leave no record of any
// priority.
TEST(AlgoPrint, NothingIsWrittenWhileTheSwitchIsOff) {
    LogCapture capture;
    Config::ControlFlagParams().Print();
    EXPECT_TRUE(capture.Records().empty());
}

TEST(AlgoUpdate, CopyOutHandsOverEveryItemAndSucceeds) {
    Config::AlgoXMLConfig config;
    ASSERT_EQ(ParseAlgo(FixturePath("algo_partial.xml"), config), RC_Success);
    Config::ControlFlagParams flags;
    // The 9 is a marker that the copy has to overwrite. The fixture lacks ldcFlag, so the
    // configuration holds the default 0, and finding 0 afterwards shows that defaulted items are
    // copied as well.
    flags.ldcFlag.value = 9;
    EXPECT_EQ(Config::UpdateControlFlag(config, flags), RC_Success);
    EXPECT_EQ(flags.algoType.value, 3);
    EXPECT_EQ(flags.ldcFlag.value, 0);
    Config::ResolutionSizeParams size;
    EXPECT_EQ(Config::UpdateDefaultResolutionSize(config, size), RC_Success);
    EXPECT_EQ(size.width.value, 1920.0f);
    // An item carries its name beside its value, and the name must still be right after the copy.
    EXPECT_STREQ(size.width.name, "width");
    Config::AlgoSolvingParams solving;
    Config::RatioThreshParams ratio;
    Config::AbnormalJudgeParams abnormal;
    Config::MotionStatusParams motion;
    EXPECT_EQ(Config::UpdateAlgoSolving(config, solving), RC_Success);
    EXPECT_EQ(Config::UpdateRatioThresh(config, ratio), RC_Success);
    EXPECT_EQ(Config::UpdateAbnormalJudge(config, abnormal), RC_Success);
    EXPECT_EQ(Config::UpdateMotionStatus(config, motion), RC_Success);
    EXPECT_EQ(solving.calStepPre.value, 3);
    EXPECT_EQ(ratio.beginRatio5D.value, 7.5f);
    EXPECT_EQ(abnormal.gyroTimeGapMaxFactor.value, 1.5f);
    // This fixture has no MotionStatus section, so 0.5 is the default passed on through the copy.
    EXPECT_EQ(motion.motionValueBufMaxFactor.value, 0.5f);
}

}  // namespace
