// Linear constraints of one axis of the digital path over its smoothed translation x (n values):
// every value stays within its frame's margins around the measured feature path, and the indexes
// just below the output range are pinned to the previous run's values.
#pragma once

#include <cstdint>
#include <vector>

#include "algo/ConstraintsMatrix.h"
#include "algo/FrameProcess.h"
#include "algo/NdimArray.h"

class RestrictionDigital {
  public:
    RestrictionDigital() = default;
    virtual ~RestrictionDigital() = default;

    // out.matrix 2n x n, out.bound 1 x 2n: row 2i reads x[i] <= path[i] + high[i], row 2i+1
    // reads -x[i] <= low[i] - path[i].
    virtual void InequalityConstraints(ConstraintsMatrix& out, const kolm::NdimArray<double>& low,
                                       const kolm::NdimArray<double>& high,
                                       const kolm::NdimArray<double>& path, int32_t n);
    // out.matrix historyNum x n, out.bound 1 x historyNum. Row r pins index
    // horizonNum - historyNum + r to pinned[r]; on a first run, and for a pin the previous run
    // did not leave or an index outside the window, the row reads 0 = 0.
    virtual void EqualityConstraints(ConstraintsMatrix& out, const std::vector<double>& pinned,
                                     const EISV3FrameProcess& frameProcess, int32_t runCount);
};
