// The six records of param_algo.xml, items in file, read and print order, with their defaults.
#pragma once

#include <cstdint>
#include <tuple>

#include "config/EISXMLItem.h"
#include "config/EISXMLParams.h"

namespace Config {

// Holds tuning values as records of named items with built-in defaults. Print comes from
// PrintedRecord, which asks the record's Tie for a tuple of references and hands it to PrintItems
// together with kPrintFormat. The order inside Tie therefore decides what is printed where, not
// the order of the member declarations, and an item left out of Tie does not appear. A new item
// needs three matching edits: the member, Tie and the format.
struct ControlFlagParams final : PrintedRecord<ControlFlagParams, EISXMLParams> {
    // One name and value pair per item, eight here. The conversion has to suit the item in the
    // same position of Tie: %d for int32_t, %f for float.
    static constexpr const char* kPrintFormat =
        "param_algo.xml %s:%d, %s:%d, %s:%d, %s:%d, %s:%d, %s:%d, %s:%d, %s:%d";
    EISXMLItem<int32_t> algoType{"algoType", 0};
    EISXMLItem<int32_t> fovcFlag{"fovcFlag", 0};
    EISXMLItem<int32_t> ldcFlag{"ldcFlag", 0};
    EISXMLItem<int32_t> satFlag{"satFlag", 0};
    EISXMLItem<int32_t> disFlag{"disFlag", 0};
    EISXMLItem<int32_t> oisFlag{"oisFlag", 1};
    EISXMLItem<int32_t> gridCalMode{"gridCalMode", 0};
    EISXMLItem<int32_t> expoDirect{"expoDirect", -1};

    // Self is deduced as const or non-const, so one definition gives read-only references to Print
    // and writable ones to code that fills the record.
    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.algoType, r.fovcFlag, r.ldcFlag, r.satFlag, r.disFlag, r.oisFlag,
                        r.gridCalMode, r.expoDirect);
    }
};

struct AlgoSolvingParams final : PrintedRecord<AlgoSolvingParams, EISXMLParams> {
    static constexpr const char* kPrintFormat = "param_algo.xml %s:%d, %s:%d";
    EISXMLItem<int32_t> calStepPre{"calStepPre", 1};
    EISXMLItem<int32_t> calStepRec{"calStepRec", 3};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.calStepPre, r.calStepRec);
    }
};

struct RatioThreshParams final : PrintedRecord<RatioThreshParams, EISXMLParams> {
    static constexpr const char* kPrintFormat = "param_algo.xml %s:%f, %s:%f";
    EISXMLItem<float> eisDiffOpenRatio{"eisDiffOpenRatio", 14.0f};
    EISXMLItem<float> beginRatio5D{"beginRatio5D", 9.0f};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.eisDiffOpenRatio, r.beginRatio5D);
    }
};

struct AbnormalJudgeParams final : PrintedRecord<AbnormalJudgeParams, EISXMLParams> {
    // Only the first pair is %d, since the count is the one integer here. Moving it within Tie
    // means moving its pair in the format too.
    static constexpr const char* kPrintFormat = "param_algo.xml %s:%d, %s:%f, %s:%f, %s:%f, %s:%f";
    EISXMLItem<int32_t> imuEscapeCountThresh{"imuEscapeCountThresh", 5};
    // Both pairs of factors default to 25 percent either side of 1: applied to a gap of 20, they
    // give 15 and 25.
    EISXMLItem<float> oisTimeGapMinFactor{"oisTimeGapMinFactor", 0.75f};
    EISXMLItem<float> oisTimeGapMaxFactor{"oisTimeGapMaxFactor", 1.25f};
    EISXMLItem<float> gyroTimeGapMinFactor{"gyroTimeGapMinFactor", 0.75f};
    EISXMLItem<float> gyroTimeGapMaxFactor{"gyroTimeGapMaxFactor", 1.25f};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.imuEscapeCountThresh, r.oisTimeGapMinFactor, r.oisTimeGapMaxFactor,
                        r.gyroTimeGapMinFactor, r.gyroTimeGapMaxFactor);
    }
};

struct MotionStatusParams final : PrintedRecord<MotionStatusParams, EISXMLParams> {
    // Seventeen pairs in two adjacent literals, ten and seven. The comma and space ending the
    // first literal keep the tenth and eleventh pairs apart.
    static constexpr const char* kPrintFormat =
        "param_algo.xml %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, "
        "%s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f";
    EISXMLItem<float> motionValueBufMaxFactor{"motionValueBufMaxFactor", 0.5f};
    // The default ranges overlap: 0.03 lies between the handlestatic bounds (0 to 0.05) and also
    // between the trot and panning bounds (0.01 to 0.5).
    EISXMLItem<float> tripodThreshStdMinFactor{"tripodThreshStdMinFactor", 0.0f};
    EISXMLItem<float> tripodThreshStdMaxFactor{"tripodThreshStdMaxFactor", 0.0018f};
    EISXMLItem<float> handlestaticThreshStdMinFactor{"handlestaticThreshStdMinFactor", 0.0f};
    EISXMLItem<float> handlestaticThreshStdMaxFactor{"handlestaticThreshStdMaxFactor", 0.05f};
    EISXMLItem<float> trotThreshStdMinFactor{"trotThreshStdMinFactor", 0.01f};
    EISXMLItem<float> trotThreshStdMaxFactor{"trotThreshStdMaxFactor", 0.5f};
    EISXMLItem<float> panningThreshStdMinFactor{"panningThreshStdMinFactor", 0.01f};
    EISXMLItem<float> panningThreshStdMaxFactor{"panningThreshStdMaxFactor", 0.5f};
    // In each of the four pairs the enter default is larger than the exit default, for example 0.4
    // against 0.05 here.
    EISXMLItem<float> tripodCountThreshEnterFactor{"tripodCountThreshEnterFactor", 0.4f};
    EISXMLItem<float> tripodCountThreshExitFactor{"tripodCountThreshExitFactor", 0.05f};
    EISXMLItem<float> handlestaticCountThreshEnterFactor{"handlestaticCountThreshEnterFactor",
                                                         0.2f};
    EISXMLItem<float> handlestaticCountThreshExitFactor{"handlestaticCountThreshExitFactor", 0.1f};
    EISXMLItem<float> trotCountThreshEnterFactor{"trotCountThreshEnterFactor", 0.2f};
    EISXMLItem<float> trotCountThreshExitFactor{"trotCountThreshExitFactor", 0.1f};
    EISXMLItem<float> panningCountThreshEnterFactor{"panningCountThreshEnterFactor", 0.2f};
    EISXMLItem<float> panningCountThreshExitFactor{"panningCountThreshExitFactor", 0.1f};

    template <typename Self>
    static auto Tie(Self& r) {
        // All items are floats, so a swapped or doubled entry still compiles and still fits the
        // format; compare the list with the members after an edit.
        return std::tie(r.motionValueBufMaxFactor, r.tripodThreshStdMinFactor,
                        r.tripodThreshStdMaxFactor, r.handlestaticThreshStdMinFactor,
                        r.handlestaticThreshStdMaxFactor, r.trotThreshStdMinFactor,
                        r.trotThreshStdMaxFactor, r.panningThreshStdMinFactor,
                        r.panningThreshStdMaxFactor, r.tripodCountThreshEnterFactor,
                        r.tripodCountThreshExitFactor, r.handlestaticCountThreshEnterFactor,
                        r.handlestaticCountThreshExitFactor, r.trotCountThreshEnterFactor,
                        r.trotCountThreshExitFactor, r.panningCountThreshEnterFactor,
                        r.panningCountThreshExitFactor);
    }
};

struct ResolutionSizeParams final : PrintedRecord<ResolutionSizeParams, EISXMLParams> {
    static constexpr const char* kPrintFormat = "param_algo.xml %s:%f, %s:%f";
    // The pair is the reference size for the readout correction. With these defaults, a 2400 by
    // 1200 crop gives the ratio 1200 / 1352, about 0.89. A height of 0 makes the divisor unusable,
    // and no correction is made.
    EISXMLItem<float> width{"width", 2400.0f};
    EISXMLItem<float> height{"height", 1352.0f};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.width, r.height);
    }
};

}  // namespace Config
