// The request's sensor samples converted into the processors' sample records.
#pragma once

#include "core/FrameSamples.h"
#include "eis_novar.h"
#include "stream/EisStream.h"
#include "stream/FrameTuning.h"

// Incoming samples carry nanosecond stamps (1000^3 ticks per second).
constexpr int32_t kNanosecondLevel = 3;
constexpr int32_t kMicrosecondLevel = 2;
constexpr int64_t kNanosPerMicro = 1000;

void BuildGyroSamples(const CalculateWarpInfoParam& request, FrameSamples& samples);
// The frame's focus state, for field-of-view compensation.
FovcInfo BuildFovcSample(const CalculateWarpInfoParam& request, const CameraSensorEntry& camera);
void BuildOisSamples(const CalculateWarpInfoParam& request, const OISSensorConfig& ois,
                     const FrameTuning& tuning, FrameSamples& samples);
// Skipped for camera index 4, for exposures below expoThreshDisReduce and for no frames.
void BuildFeatureSamples(const CalculateWarpInfoParam& request, const FrameTuning& tuning,
                         FrameSamples& samples);
void BuildSatSamples(const CalculateWarpInfoParam& request, FrameSamples& samples);
