// A problem shaped like the camera path smoother: per axis block P = 2(I + 5K1 + 20K2 + 20K3),
// with K_k the Gram matrix of the k-th difference, q = -2r for a reference path r, a box row per
// variable, corner-like rows coupling the three axes of a frame, and the end frames pinned.
#pragma once

#include "tests/support/QpProblem.h"

namespace eis::qp::testing {

// frames per axis; 3 * frames variables and 22 * frames + 6 rows.
QpProblem PathSmoothingProblem(c_int frames);

}  // namespace eis::qp::testing
