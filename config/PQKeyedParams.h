// Records of the twelve keyed param_pq.xml sections, items in file, read and print order, with
// their defaults. Each names its key record as `Attributes`.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "config/EISXMLItem.h"
#include "config/EISXMLParams.h"
#include "config/PQAttributes.h"

namespace Config {

// The defaults are what a record holds until its items are read. The parser creates a fresh record
// for each element, so values from one camera's element do not leak into the next.
struct AFParams final : PrintedRecord<AFParams, EISXMLKeyedParams> {
    using Attributes = AFAttributes;
    // Three pairs for the three items of Tie; each "%s" takes the item's name and each "%f" its
    // value, giving "minLensPosCode:234.000000" for the first default.
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%f, %s:%f, %s:%f";
    EISXMLItem<float> minLensPosCode{"minLensPosCode", 234.0f};
    EISXMLItem<float> maxLensPosCode{"maxLensPosCode", 897.0f};
    EISXMLItem<float> maxFactor{"maxFactor", 0.1f};

    template <typename Self>
    static auto Tie(Self& r) {
        // Names and values come from the same item, so reordering floats here changes the order of
        // the line but cannot label a value wrongly.
        return std::tie(r.minLensPosCode, r.maxLensPosCode, r.maxFactor);
    }
};

// The default threshold 25000 lies between the lower bound 5000 and the upper bound 40000; keep
// that order when tuning.
struct ExpoParams final : PrintedRecord<ExpoParams, EISXMLKeyedParams> {
    using Attributes = ExpoAttributes;
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%f, %s:%f, %s:%f";
    EISXMLItem<float> expoLower{"expoLower", 5000.0f};
    EISXMLItem<float> expoUpper{"expoUpper", 40000.0f};
    EISXMLItem<float> expoThreshold{"expoThreshold", 25000.0f};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.expoLower, r.expoUpper, r.expoThreshold);
    }
};

// The most finely keyed record together with EISParams: six key values select one set of these
// items.
struct OISSensorParams final : PrintedRecord<OISSensorParams, EISXMLKeyedParams> {
    using Attributes = OISSensorAttributes;
    // Three floats and one integer, so the position matters: if oisAxisAngle moved to the end of
    // Tie alone, the third and fourth values would both print as "?".
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%f, %s:%f, %s:%d, %s:%f";
    EISXMLItem<float> translationGainX{"translationGainX", 0.2826f};
    EISXMLItem<float> translationGainY{"translationGainY", 0.4817f};
    // An integer among floats; making it a float needs "%f" in the third pair as well.
    EISXMLItem<int32_t> oisAxisAngle{"oisAxisAngle", 0};
    EISXMLItem<float> offsetTime{"offsetTime", 0.0108f};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.translationGainX, r.translationGainY, r.oisAxisAngle, r.offsetTime);
    }
};

// Holds two points, lower and upper, each a focal length with its gyro offset. Both have the same
// defaults, so an unread record gives 0.7375 and 3000 at either end.
struct EISParams final : PrintedRecord<EISParams, EISXMLKeyedParams> {
    using Attributes = EISAttributes;
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%f, %s:%f, %s:%f, %s:%f";
    EISXMLItem<float> focalLengthLower{"focalLengthLower", 0.7375f};
    EISXMLItem<float> gyroOffsetLower{"gyroOffsetLower", 3000.0f};
    EISXMLItem<float> focalLengthUpper{"focalLengthUpper", 0.7375f};
    EISXMLItem<float> gyroOffsetUpper{"gyroOffsetUpper", 3000.0f};

    template <typename Self>
    static auto Tie(Self& r) {
        // Runs point by point, not quantity by quantity: the lower pair comes first, then the
        // upper.
        return std::tie(r.focalLengthLower, r.gyroOffsetLower, r.focalLengthUpper,
                        r.gyroOffsetUpper);
    }
};

// The only record with a text item. Its parser also logs that text separately before the whole
// record is printed.
struct DistortParams final : PrintedRecord<DistortParams, EISXMLKeyedParams> {
    using Attributes = DistortAttributes;
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d, %s:%d, %s:%d, %s:%d, %s:%s";
    // The calibration size 4096 by 3072 is a 4:3 area; the table size 35 by 27 below is a separate
    // pair of numbers and not derived from it.
    EISXMLItem<int32_t> ldcCaliWidth{"ldcCaliWidth", 4096};
    EISXMLItem<int32_t> ldcCaliHeight{"ldcCaliHeight", 3072};
    EISXMLItem<int32_t> ldcTableWidth{"ldcTableWidth", 35};
    EISXMLItem<int32_t> ldcTableHeight{"ldcTableHeight", 27};
    // Printed through a pointer into this string, so the record must stay alive and unchanged
    // until the line has been built.
    EISXMLItem<std::string> ldcTableName{"ldcTableName", "calibration"};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.ldcCaliWidth, r.ldcCaliHeight, r.ldcTableWidth, r.ldcTableHeight,
                        r.ldcTableName);
    }
};

// Belongs to an optional section: if parsing fails, the failure is logged and the rest of the
// configuration is still used.
struct RecedeStabilizationParams final
    : PrintedRecord<RecedeStabilizationParams, EISXMLKeyedParams> {
    using Attributes = RecedeStabilizationAttributes;
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d, %s:%d, %s:%d, %s:%f";
    // Zero by default, so an element has to enable the feature explicitly.
    EISXMLItem<int32_t> dynamicRecedeStabilizationEnable{"dynamicRecedeStabilizationEnable", 0};
    EISXMLItem<int32_t> lumaAvgThr{"lumaAvgThr", 100};
    EISXMLItem<int32_t> scalingMode{"scalingMode", 0};
    EISXMLItem<float> recedeStabFactor{"recedeStabFactor", 0.8f};

    template <typename Self>
    static auto Tie(Self& r) {
        // Three integers and then the float, matching "%d", "%d", "%d", "%f".
        return std::tie(r.dynamicRecedeStabilizationEnable, r.lumaAvgThr, r.scalingMode,
                        r.recedeStabFactor);
    }
};

// Keyed by camera, stabilisation mode and resolution, so FindParams on this section takes exactly
// three values; any other number stops the build.
struct ScalingModeParams final : PrintedRecord<ScalingModeParams, EISXMLKeyedParams> {
    using Attributes = ScalingModeAttributes;
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d, %s:%d";
    EISXMLItem<int32_t> scaleMode{"scaleMode", 0};
    EISXMLItem<int32_t> scaleModeUsage{"scaleModeUsage", 1};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.scaleMode, r.scaleModeUsage);
    }
};

// Its key record starts with fps and has no camera, so a lookup passes fps where most other
// sections expect the camera index.
struct RecedePadFreeParams final : PrintedRecord<RecedePadFreeParams, EISXMLKeyedParams> {
    using Attributes = RecedePadFreeAttributes;
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%f";
    EISXMLItem<float> padFreeDecayFactor{"padFreeDecayFactor", 1.0f};

    template <typename Self>
    static auto Tie(Self& r) {
        // One item still needs a tuple, so that the shared reading and printing code can expand it
        // like the longer records.
        return std::tie(r.padFreeDecayFactor);
    }
};

// One separate weight, then two groups of four with equal defaults, one for X and one for Y: 1, 5,
// 20, 20.
struct PathSmooth5DParams final : PrintedRecord<PathSmooth5DParams, EISXMLKeyedParams> {
    using Attributes = PathSmooth5DAttributes;
    static constexpr const char* kPrintFormat =
        "param_pq.xml %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f";
    EISXMLItem<float> Weight5DPadFree{"Weight5DPadFree", 0.0f};
    EISXMLItem<float> wQrX5D{"wQrX5D", 1.0f};
    EISXMLItem<float> wQ1X5D{"wQ1X5D", 5.0f};
    EISXMLItem<float> wQ2X5D{"wQ2X5D", 20.0f};
    EISXMLItem<float> wQ3X5D{"wQ3X5D", 20.0f};
    EISXMLItem<float> wQrY5D{"wQrY5D", 1.0f};
    EISXMLItem<float> wQ1Y5D{"wQ1Y5D", 5.0f};
    EISXMLItem<float> wQ2Y5D{"wQ2Y5D", 20.0f};
    EISXMLItem<float> wQ3Y5D{"wQ3Y5D", 20.0f};

    template <typename Self>
    static auto Tie(Self& r) {
        // Nine items for nine pairs. All are floats, so the type check cannot notice a changed
        // order; only the count is guarded.
        return std::tie(r.Weight5DPadFree, r.wQrX5D, r.wQ1X5D, r.wQ2X5D, r.wQ3X5D, r.wQrY5D,
                        r.wQ1Y5D, r.wQ2Y5D, r.wQ3Y5D);
    }
};

// Three groups of four, X, Y and Z, with the same defaults in each and no separate weight in
// front: twelve items in all.
struct PathSmooth3DParams final : PrintedRecord<PathSmooth3DParams, EISXMLKeyedParams> {
    using Attributes = PathSmooth3DAttributes;
    // The missing space before the tenth pair is part of the line as it has always been logged.
    static constexpr const char* kPrintFormat =
        "param_pq.xml %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f, %s:%f,%s:%f, "
        "%s:%f, %s:%f";
    EISXMLItem<float> wQrX3D{"wQrX3D", 1.0f};
    EISXMLItem<float> wQ1X3D{"wQ1X3D", 5.0f};
    EISXMLItem<float> wQ2X3D{"wQ2X3D", 20.0f};
    EISXMLItem<float> wQ3X3D{"wQ3X3D", 20.0f};
    EISXMLItem<float> wQrY3D{"wQrY3D", 1.0f};
    EISXMLItem<float> wQ1Y3D{"wQ1Y3D", 5.0f};
    EISXMLItem<float> wQ2Y3D{"wQ2Y3D", 20.0f};
    EISXMLItem<float> wQ3Y3D{"wQ3Y3D", 20.0f};
    EISXMLItem<float> wQrZ3D{"wQrZ3D", 1.0f};
    EISXMLItem<float> wQ1Z3D{"wQ1Z3D", 5.0f};
    EISXMLItem<float> wQ2Z3D{"wQ2Z3D", 20.0f};
    EISXMLItem<float> wQ3Z3D{"wQ3Z3D", 20.0f};

    template <typename Self>
    static auto Tie(Self& r) {
        // The format is two adjacent string literals that join into one, ten pairs in the first
        // and two in the second. Count both when adding an item.
        return std::tie(r.wQrX3D, r.wQ1X3D, r.wQ2X3D, r.wQ3X3D, r.wQrY3D, r.wQ1Y3D, r.wQ2Y3D,
                        r.wQ3Y3D, r.wQrZ3D, r.wQ1Z3D, r.wQ2Z3D, r.wQ3Z3D);
    }
};

// A single threshold per camera. Its section is optional, and a failure to read it is logged only
// as a warning.
struct OISServeOnParams final : PrintedRecord<OISServeOnParams, EISXMLKeyedParams> {
    using Attributes = OISServeOnAttributes;
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d";
    EISXMLItem<int32_t> expoThresh{"expoThresh", 5000};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.expoThresh);
    }
};

// Optional in the same way, also keyed by the camera alone. Floats and integers alternate after
// the second item, so an insertion must go to the same position in Tie and in the format.
struct DisFitParams final : PrintedRecord<DisFitParams, EISXMLKeyedParams> {
    using Attributes = DisFitAttributes;
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%f, %s:%f, %s:%d, %s:%f, %s:%d";
    EISXMLItem<float> posDiffAbsThresh{"posDiffAbsThresh", 0.005f};
    EISXMLItem<float> posDiffStdFactorThresh{"posDiffStdFactorThresh", 1.5f};
    EISXMLItem<int32_t> expoThreshDisReduce{"expoThreshDisReduce", 80000};
    EISXMLItem<float> posDiffStdThresh{"posDiffStdThresh", 5.0f};
    EISXMLItem<int32_t> posNumClearThresh{"posNumClearThresh", 0};

    template <typename Self>
    static auto Tie(Self& r) {
        // Pair three is expoThreshDisReduce, printed as "80000" without decimals, and pair five is
        // posNumClearThresh.
        return std::tie(r.posDiffAbsThresh, r.posDiffStdFactorThresh, r.expoThreshDisReduce,
                        r.posDiffStdThresh, r.posNumClearThresh);
    }
};

}  // namespace Config
