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

    bool Allocate(c_int n, c_int m);
};

// Work vectors of the rounds, lent by the caller (contents undefined before and after).
struct ScalingScratch {
    c_float* factorX;  // n: this round's column factors
    c_float* normP;    // n: column norms of P
    c_float* normA;    // n: column norms of A
    c_float* factorZ;  // m: this round's row factors
    c_float* normRow;  // m: row norms of A
};

// Runs `rounds` equilibration rounds on the data in place, then scales l and u. With zero rounds
// the factors stay at one.
void ScaleProblem(Scaling& s, const ScalingScratch& w, c_int rounds, csc& P, c_float* q, csc& A,
                  c_float* l, c_float* u);

}  // namespace eis::qp
