// Precondition check of the CreateAlgo record.
#pragma once

#include "common/base/RetCode.h"
#include "eis_novar.h"

RetCode CheckCreateAlgoParam(const EISTNRCreateParam* param);
