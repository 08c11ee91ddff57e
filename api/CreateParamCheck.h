// Precondition check of the CreateAlgo record.
#pragma once

#include "api/base/RetCode.h"
#include "eis_novar.h"

RetCode CheckCreateAlgoParam(const EISTNRCreateParam* param);
