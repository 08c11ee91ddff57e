// Choice of the linear-system back end. osqp_setup chooses automatically: the reduced system when
// the rows of A are short, the KKT system otherwise. Both give the same iterates up to rounding.
#pragma once

#include "qpsolver/include/osqp.h"

namespace eis::qp {

enum class Backend { kAutomatic, kKkt, kReduced };

// osqp_setup with a given back end (kReduced falls back to kKkt when A does not suit it).
c_int SetupWithBackend(OSQPWorkspace** workp, const OSQPData* data, const OSQPSettings* settings,
                       Backend backend);
// The back end a workspace uses (kKkt or kReduced); kAutomatic for a failed setup.
Backend BackendOf(const OSQPWorkspace* work);

}  // namespace eis::qp
