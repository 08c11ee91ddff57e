// Check of the per-frame request record and every sample pack inside it.
#pragma once

#include "common/base/RetCode.h"
#include "eis_novar.h"

RetCode CheckCalculateWarpInfoParam(const CalculateWarpInfoParam* param);
