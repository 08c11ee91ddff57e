// The solver's view of one run's compressed matrices: the two matrix headers over the arrays of
// the problem, which keep the solver's own index type and so are handed over in place.
#pragma once

#include <memory>

#include "algo/CompressedColumns.h"
#include "osqp.h"

// Owns the headers handed to osqp_setup, released by the solver's free; the arrays stay the
// problem's and must outlive the set-up (which copies them). Lives for one run.
class osqp_Param {
  public:
    // The upper triangle of P (its column count N is the variable count).
    void SetSquare(CompressedColumns& upperP) { m_p = Wrap(upperP); }
    // A: the inequality rows stacked over the equality rows, N columns.
    void SetConstraints(CompressedColumns& a) { m_a = Wrap(a); }

    csc* P() const { return m_p.get(); }
    csc* A() const { return m_a.get(); }

  private:
    struct HeaderFree {
        void operator()(csc* header) const { c_free(header); }
    };
    using Header = std::unique_ptr<csc, HeaderFree>;

    static Header Wrap(CompressedColumns& matrix);

    Header m_p;
    Header m_a;
};
