/*
 * Compresses the per-row rho into runs: {1, 1, 5} gives starts 0 and 2 and the closing entry 3.
 */
#include "qpsolver/src/RhoRuns.h"

namespace eis::qp {

bool RhoRuns::Allocate(c_int m) {
    const auto rows = static_cast<size_t>(m);
    return m_begin.Allocate(rows + 1) && m_rho.Allocate(rows) && m_rhoInv.Allocate(rows);
}

void RhoRuns::Update(const c_float* rho, c_int m) {
    m_rows = m;
    m_count = 0;
    for (c_int i = 0; i < m; ++i) {
        if (i == 0 || rho[i] != m_rho[m_count - 1]) {
            m_begin[m_count] = i;
            m_rho[m_count] = rho[i];
            m_rhoInv[m_count] = 1.0 / rho[i];
            ++m_count;
        }
    }
    // The closing entry lets End work for the last run, hence rows + 1 in Allocate.
    m_begin[m_count] = m;
}

}  // namespace eis::qp
