// Checks of the problem data and the settings before anything is copied.
#pragma once

#include "qpsolver/include/osqp.h"

namespace eis::qp {

// Dimensions, compressed-column structure (pointers and indices in range), upper-triangular P,
// l <= u, and no NaN anywhere. Returns 0 or OSQP_DATA_VALIDATION_ERROR.
c_int ValidateData(const OSQPData* data);
// Every setting within its range (NaN is out of every range). Returns 0 or
// OSQP_SETTINGS_VALIDATION_ERROR.
c_int ValidateSettings(const OSQPSettings* settings);

}  // namespace eis::qp
