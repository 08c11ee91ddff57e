// Precondition check of the StartAlgo record.
#pragma once

#include "common/base/RetCode.h"
#include "eis_novar.h"

RetCode CheckStartAlgoParam(const EISTNRStartParam* param);
