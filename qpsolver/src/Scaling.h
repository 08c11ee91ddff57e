// Modified Ruiz equilibration of the problem data, plus the cost scaling.
//
// After scaling: P' = c D P D, q' = c D q, A' = E A D, l' = E l, u' = E u; user x = D x',
// user y = E y' / c.
#pragma once

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"

namespace eis::qp {

struct Scaling {
    Buffer<c_float> D, E, Dinv, Einv;
    c_float c = 1.0;
    c_float cinv = 1.0;
    // Work vectors of the rounds.
    Buffer<c_float> deltaX, deltaXA, deltaZ;

    bool Allocate(c_int n, c_int m);
};

// Runs `rounds` equilibration rounds on the data in place, then scales l and u. With zero rounds
// the factors stay at one.
void ScaleProblem(Scaling& s, c_int rounds, csc& P, c_float* q, csc& A, c_float* l, c_float* u);

}  // namespace eis::qp
