// The response of one path-smoothing entry for the streams that can select it: gain per axis
// at the report frequencies and the low-frequency group delay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "algo/FrameProcess.h"
#include "tools/response/FrequencyResponse.h"
#include "tools/response/PathEntries.h"

namespace Response {

// The frequencies of the report (Hz): slow motion, walking, hand tremor.
const std::vector<double>& ReportFrequencies();

struct KindResponse {
    int32_t kind = 1;                       // smoothing kind of the stream (algoType)
    StreamShape shape;                      // the window as that kind runs it
    std::vector<std::vector<double>> gain;  // [axis][frequency], output over input amplitude
    std::vector<double> delaySeconds;       // per axis
    int32_t unsolvedRuns = 0;               // solves whose status was not "solved"
};

// The kinds whose streams take this entry: a gyro entry of algoType 1 or 3 runs one window slot
// per frame, of algoType 2 one slot every other frame, of -1 both; a feature entry serves
// kind 3, one slot per frame.
std::vector<int32_t> KindsOf(const PathEntry& entry);

KindResponse ResponseOf(const PathEntry& entry, int32_t kind, const AlgoDelayConfig& plan,
                        double fps, const std::vector<double>& frequencies);

}  // namespace Response
