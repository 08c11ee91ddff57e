// A bandwidth-reducing order of a symmetric matrix (reverse Cuthill-McKee): breadth first from a
// far end of each connected part, neighbours by increasing degree, the whole order reversed. A
// path-like problem (frames coupled to their near neighbours) comes out as a band.
#pragma once

#include <suitesparse/SuiteSparse_config.h>

namespace eis::qp {

using OrderIndex = SuiteSparse_long;

// perm[k] = the original index at position k, for the dim x dim matrix whose upper triangle has
// pattern (p, i). False when out of memory.
bool BandOrder(OrderIndex dim, const OrderIndex* p, const OrderIndex* i, OrderIndex* perm);

// The pattern in the order perm: its bandwidth (the farthest entry from the diagonal, in
// positions) and its envelope (every row's positions from its first entry up to the diagonal,
// diagonal excluded), which holds every entry of the factor L in that order.
struct BandProfile {
    OrderIndex bandwidth = 0;
    OrderIndex envelope = 0;
};
// False when out of memory.
bool ProfileOf(OrderIndex dim, const OrderIndex* p, const OrderIndex* i, const OrderIndex* perm,
               BandProfile& profile);

}  // namespace eis::qp
