// Numeric LDL' factorisation of a symmetric matrix by rows (up-looking), on the elimination tree
// and column counts of its symbolic factorisation. Its own code rather than the LDL package's:
// that package is built with the distribution's default flags, which on 64-bit Arm fuse the
// products into multiply-adds, so its factors would differ from x86-64's in the last bits. Here
// each product is rounded before its sum, in the package's order of operations, so the factors
// are the same bit for bit on every architecture.
#pragma once

#include <suitesparse/SuiteSparse_config.h>

#include "qpsolver/include/osqp.h"

namespace eis::qp {

struct LdlFactor {
    using Index = SuiteSparse_long;
    const Index* Lp;      // dim + 1 column starts of L, from the symbolic factorisation
    const Index* parent;  // elimination tree, -1 at a root
    Index* Lnz;           // dim: entries of each column of L so far (work)
    Index* Li;            // row indices of L
    c_float* Lx;          // values of L (unit diagonal not stored)
    c_float* D;           // dim pivots
};

struct LdlWork {
    c_float* Y;                 // dim, zero between calls
    SuiteSparse_long* pattern;  // dim
    SuiteSparse_long* flag;     // dim
};

// Factors the dim x dim upper triangle (Kp, Ki, Kx), in which every entry lies in or above the
// diagonal. Returns dim, or the first row whose pivot is exactly zero.
SuiteSparse_long LdlNumeric(SuiteSparse_long dim, const SuiteSparse_long* Kp,
                            const SuiteSparse_long* Ki, const c_float* Kx, const LdlFactor& L,
                            const LdlWork& work);

}  // namespace eis::qp
