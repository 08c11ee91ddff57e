// One run's path-smoothing problem in compressed columns, as the solve takes it.
#pragma once

#include "algo/CompressedColumns.h"
#include "algo/ConstraintsMatrix.h"
#include "algo/NdimArray.h"

// One run's problem in compressed columns: minimise (1/2) x'Px + q'x subject to
// inequality rows <= their bound and equality rows = their bound.
struct OsqpProblem {
    CompressedColumns upperP;                 // upper triangle of P, N x N (N = 3n)
    kolm::NdimArray<double> q;                // 1 x N
    CompressedColumns a;                      // inequality rows over equality rows, N columns
    kolm::NdimArray<double> inequalityBound;  // 1 x m_in
    kolm::NdimArray<double> equalityBound;    // 1 x m_eq

    // The same problem from the dense objective and constraint sets.
    static OsqpProblem FromDense(const kolm::NdimArray<double>& P, const kolm::NdimArray<double>& q,
                                 const ConstraintsMatrix& inequality,
                                 const ConstraintsMatrix& equality);
};
