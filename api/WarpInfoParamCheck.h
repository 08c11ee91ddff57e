// Check of the per-frame request record and every sample pack inside it.
#pragma once

#include <cstdint>

#include "common/base/RetCode.h"
#include "eis_novar.h"

RetCode CheckCalculateWarpInfoParam(const CalculateWarpInfoParam* param);

// A pack's sample count: the low 32 bits of its length, taken as signed.
int32_t PackCount(uint64_t dataArrayLen);

// A feature frame's point count limited to the capacity of its arrays (0..200).
int32_t FeaturePointCount(const FeatureFrame& frame);
