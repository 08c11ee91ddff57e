// Turns the solver's four-row (AVX2) kernels off for the workspaces and row blocks set up while it
// lives, so that a test can run the two-row kernels on a processor that has both.
#pragma once

#include "qpsolver/src/Quad.h"

namespace eis::qp::testing {

class QuadsOff {
  public:
    QuadsOff() { EnableQuads(false); }
    ~QuadsOff() { EnableQuads(true); }
    QuadsOff(const QuadsOff&) = delete;
    QuadsOff& operator=(const QuadsOff&) = delete;
};

}  // namespace eis::qp::testing
