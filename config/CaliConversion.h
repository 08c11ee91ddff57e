// Timing correction of the selected EIS and OIS records for cropped resolutions: the readout of
// a crop with another aspect ratio than the reference image covers a different share of the
// frame, which moves the sample times the records were tuned for.
#pragma once

#include <cstdint>

#include "config/PQKeyedParams.h"

namespace Config {

struct CaliConversionInfo {
    float curWidth;            // width of the frame's EIS crop source image
    float curHeight;           // height of the frame's EIS crop source image
    float rollingShutterTime;  // readout time; replaced by the corrected one by the EIS correction
    float defaultWidth;        // "width" of the DefaultResolutionSize section
    float defaultHeight;       // "height" of the DefaultResolutionSize section
    int32_t resolutionOverride;  // resolution key used for resolution types 2 to 5
};

// Moves both gyro offsets by the change of the half readout time (in the offsets' unit, 1000
// per readout unit) and writes the corrected readout time back into `info`.
void CaliEISParamsConversion(CaliConversionInfo& info, EISParams& params);
// Moves the OIS offset time likewise; `info` is not changed.
void CaliOISParamsConversion(const CaliConversionInfo& info, OISSensorParams& params);

}  // namespace Config
