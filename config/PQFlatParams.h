// The single-record param_pq.xml sections.
#pragma once

#include <cstdint>
#include <tuple>

#include "config/EISXMLItem.h"
#include "config/EISXMLParams.h"

namespace Config {

// Ten items are printed but nine are read, so the record has two lists: Tie for the whole record
// and FileTie for what the file may set. An item added to only one of them is either read but not
// printed, or printed with its default.
struct FaceDeformationParams final : PrintedRecord<FaceDeformationParams, EISXMLParams> {
    // The trailing comma is part of the line as it has always been logged.
    static constexpr const char* kPrintFormat =
        "param_pq.xml %s:%d, %s:%d, %s:%f, %s:%f, %s:%d, %s:%d, %s:%d, %s:%d, %s:%f, %s:%f,";
    // Zero by default, so the correction stays disabled unless the file enables it.
    EISXMLItem<int32_t> faceDeformationCorrectionEnable{"faceDeformationCorrectionEnable", 0};
    // Stays 4 whatever the file says, yet still appears in the printed line because Tie includes
    // it.
    EISXMLItem<int32_t> rotationLatencyForMainAxis{"rotationLatencyForMainAxis", 4};
    // The quoted name is the label in the printed line, and the value prints with six decimals:
    // 0.8 shows as "0.800000".
    EISXMLItem<float> faceDeformationThreshlod{"faceDeformationThreshlod", 0.8f};
    EISXMLItem<float> panningCoeff{"panningCoeff", 4.5f};
    // The enter and exit counters share the default 15, which lies between the minimum 0 and the
    // maximum 30 below.
    EISXMLItem<int32_t> enterPanningCounterSelfieForFace{"enterPanningCounterSelfieForFace", 15};
    EISXMLItem<int32_t> exitPanningCounterSelfieForFace{"exitPanningCounterSelfieForFace", 15};
    EISXMLItem<int32_t> maxPanningCounterSelfie{"maxPanningCounterSelfie", 30};
    EISXMLItem<int32_t> minPanningCounterSelfie{"minPanningCounterSelfie", 0};
    EISXMLItem<float> maxPanningRSCorrectionRatio{"maxPanningRSCorrectionRatio", 0.65f};
    EISXMLItem<float> minPanningRSCorrectionRatio{"minPanningRSCorrectionRatio", 0.25f};

    template <typename Self>
    static auto Tie(Self& r) {
        // Must follow the pairs of the format by type: int, int, float, float, four ints, two
        // floats. The comma that ends the format is plain text to FormatItemLine and does not
        // affect the match.
        return std::tie(r.faceDeformationCorrectionEnable, r.rotationLatencyForMainAxis,
                        r.faceDeformationThreshlod, r.panningCoeff,
                        r.enterPanningCounterSelfieForFace, r.exitPanningCounterSelfieForFace,
                        r.maxPanningCounterSelfie, r.minPanningCounterSelfie,
                        r.maxPanningRSCorrectionRatio, r.minPanningRSCorrectionRatio);
    }
    // The items read from the file: the main-axis latency is fixed and never read.
    template <typename Self>
    static auto FileTie(Self& r) {
        // Same order as Tie with the second item left out. Keep it a subset of Tie, or a value
        // could change without showing in the log.
        return std::tie(r.faceDeformationCorrectionEnable, r.faceDeformationThreshlod,
                        r.panningCoeff, r.enterPanningCounterSelfieForFace,
                        r.exitPanningCounterSelfieForFace, r.maxPanningCounterSelfie,
                        r.minPanningCounterSelfie, r.maxPanningRSCorrectionRatio,
                        r.minPanningRSCorrectionRatio);
    }
};

// Has a single list, so all eleven items are both read and printed. The separators of the format
// are copied as they are; only the conversions are counted and checked.
struct FaceStabilizationParams final : PrintedRecord<FaceStabilizationParams, EISXMLParams> {
    // The irregular separators after the third and fourth pairs are part of the line as it has
    // always been logged.
    static constexpr const char* kPrintFormat =
        "param_pq.xml %s:%d, %s:%d, %s:%d,%s:%d %s:%f, %s:%d, %s:%d, %s:%d, %s:%d, %s:%d, %s:%d";
    // Zero by default, as with the deformation record, so a file without this section leaves the
    // feature disabled.
    EISXMLItem<int32_t> faceStabilizationEnable{"faceStabilizationEnable", 0};
    EISXMLItem<int32_t> walkingEpsilon{"walkingEpsilon", 38};
    // The default range is 250 to 400, with the upper bound declared first; Tie keeps that order.
    EISXMLItem<int32_t> faceEpsilonUpper{"faceEpsilonUpper", 400};
    EISXMLItem<int32_t> faceEpsilonLower{"faceEpsilonLower", 250};
    // The only float here, and so the only "%f" in the format, at the fifth pair.
    EISXMLItem<float> faceEpsilonRatio{"faceEpsilonRatio", 1.0f};
    EISXMLItem<int32_t> faceEpsilonIncrementStep{"faceEpsilonIncrementStep", 6};
    EISXMLItem<int32_t> faceEpsilonDecrementStep{"faceEpsilonDecrementStep", 8};
    EISXMLItem<int32_t> faceEpsilonUpperDecrementStep{"faceEpsilonUpperDecrementStep", 20};
    EISXMLItem<int32_t> faceEpsilonLowerDecrementStep{"faceEpsilonLowerDecrementStep", 20};
    EISXMLItem<int32_t> faceMotionStd{"faceMotionStd", 100};
    EISXMLItem<int32_t> faceMotionIncreaseStep{"faceMotionIncreaseStep", 50};

    template <typename Self>
    static auto Tie(Self& r) {
        // Moving faceEpsilonRatio without moving its "%f" would put "?" in place of two values:
        // its own and that of the item now in fifth place.
        return std::tie(r.faceStabilizationEnable, r.walkingEpsilon, r.faceEpsilonUpper,
                        r.faceEpsilonLower, r.faceEpsilonRatio, r.faceEpsilonIncrementStep,
                        r.faceEpsilonDecrementStep, r.faceEpsilonUpperDecrementStep,
                        r.faceEpsilonLowerDecrementStep, r.faceMotionStd, r.faceMotionIncreaseStep);
    }
};

// Where the crop margin binds: the margin use (0 none, 1 all of it) from which a frame's smoothed
// path is pulled towards the measured one, more strongly as the use approaches 1, so smoothing
// fades out before the margin stops it. 1 (the default) or more never relaxes.
struct MarginRelaxParams final : PrintedRecord<MarginRelaxParams, EISXMLParams> {
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%f";
    EISXMLItem<float> marginRelaxStart{"marginRelaxStart", 1.0f};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.marginRelaxStart);
    }
};

}  // namespace Config
