// Numeric LDL' factorisation of a symmetric matrix by rows (up-looking), on the elimination tree
// and column counts of its symbolic factorisation. Its own code rather than the LDL package's:
// that package is built with the distribution's default flags, which on 64-bit Arm fuse the
// products into multiply-adds, so its factors would differ from x86-64's in the last bits. Here
// each product is rounded before its sum, in the package's order of operations, so the factors
// are the same bit for bit on every architecture.
//
// The package finds the entries of each row of L during every factorisation, walking the tree
// from the row's entries in the matrix. That order depends on the pattern only, so it is found
// once (LdlRowOrder), and each numeric factorisation runs through it.
#pragma once

#include <suitesparse/SuiteSparse_config.h>

#include <cstdint>

#include "qpsolver/include/osqp.h"

namespace eis::qp {

// The entries of every row of L in the order the up-looking factorisation takes them.
struct LdlOrder {
    const int32_t* ptr;   // dim + 1: row k's entries at ptr[k] .. ptr[k + 1] - 1
    const int32_t* col;   // the entry's column r of L
    const int32_t* slot;  // its place in Li and Lx (column r's entries in increasing row order)
};

struct LdlOrderWork {
    SuiteSparse_long* flag;     // dim
    SuiteSparse_long* pattern;  // dim
    SuiteSparse_long* count;    // dim
};

// Finds the order for the dim x dim upper triangle (Kp, Ki) with elimination tree parent and
// column starts Lp of L, into ptr (dim + 1), col and slot (the entries of L each), and the row
// index of every entry of L into Li.
void LdlRowOrder(SuiteSparse_long dim, const SuiteSparse_long* Kp, const SuiteSparse_long* Ki,
                 const SuiteSparse_long* parent, const SuiteSparse_long* Lp,
                 const LdlOrderWork& work, int32_t* ptr, int32_t* col, int32_t* slot,
                 SuiteSparse_long* Li);

struct LdlFactor {
    using Index = SuiteSparse_long;
    const Index* Lp;  // dim + 1 column starts of L, from the symbolic factorisation
    const Index* Li;  // row indices of L, from LdlRowOrder
    c_float* Lx;      // values of L (unit diagonal not stored)
    c_float* D;       // dim pivots
};

// Factors the dim x dim upper triangle (Kp, Ki, Kx), in which every entry lies in or above the
// diagonal, by the order LdlRowOrder found for its pattern. Y: dim entries, zero between calls.
// Returns dim, or the first row whose pivot is exactly zero.
SuiteSparse_long LdlNumeric(SuiteSparse_long dim, const SuiteSparse_long* Kp,
                            const SuiteSparse_long* Ki, const c_float* Kx, const LdlOrder& order,
                            const LdlFactor& L, c_float* Y);

}  // namespace eis::qp
