// The element counts a request's sample packs declare, read as the library reads them
// everywhere: by the checks, the bounds and the conversion into processor samples.
#pragma once

#include <cstdint>

#include "eis_novar.h"

// A pack's sample count: the low 32 bits of its length, taken as signed.
int32_t PackCount(uint64_t dataArrayLen);

// A feature frame's point count limited to the capacity of its arrays (0..200).
int32_t FeaturePointCount(const FeatureFrame& frame);
