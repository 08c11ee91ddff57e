// Precondition check of the StartAlgo record.
#pragma once

#include "api/base/RetCode.h"
#include "eis_novar.h"

RetCode CheckStartAlgoParam(const EISTNRStartParam* param);
