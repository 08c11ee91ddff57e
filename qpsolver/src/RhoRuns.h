// Runs of consecutive rows with the same rho. In the path problems nearly every row is an
// inequality, so a handful of runs cover all rows, and the step's row pass can take rho and 1/rho
// as constants per run instead of streaming two arrays through memory.
#pragma once

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"

namespace eis::qp {

class RhoRuns {
  public:
    // Room for m rows. False when out of memory.
    bool Allocate(c_int m);
    // Finds the runs of rho (m entries).
    void Update(const c_float* rho, c_int m);
    // Few enough runs for constants per run to beat the arrays.
    bool Worthwhile() const { return m_count <= m_rows / kRowsPerRun + 1; }
    c_int Count() const { return m_count; }
    c_int Begin(c_int k) const { return m_begin[k]; }
    c_int End(c_int k) const { return m_begin[k + 1]; }
    c_float Rho(c_int k) const { return m_rho[k]; }
    c_float RhoInv(c_int k) const { return m_rhoInv[k]; }  // 1 / Rho(k), as the arrays hold it

  private:
    static constexpr c_int kRowsPerRun = 16;

    c_int m_rows = 0;
    c_int m_count = 0;
    Buffer<c_int> m_begin;
    Buffer<c_float> m_rho, m_rhoInv;
};

}  // namespace eis::qp
