// Constraint builder whose crop corners are first mapped through each frame's spatial-alignment
// matrix; with the identity matrix it gives the plain corner rows.
#pragma once

#include "algo/Restriction.h"

class SatRestriction : public Restriction {
  public:
    SatRestriction() = default;
    ~SatRestriction() override = default;

    void InequalityConstraints(ConstraintsMatrix& out, const GypArryDataTag& data,
                               int32_t n) override;

  protected:
    void BuildFrameBlock(ConstraintsMatrix& block, const GypArryDataTag& data, int32_t j,
                         const FrameSizes& sizes, PixelPair oisFirstRow, PixelPair oisLastRow,
                         PixelPair margins) override;

  public:
    // 4 x 3 coefficients and 4 x 1 bounds of one corner under alignment g (row-major 3 x 3).
    static void AlignedCornerRows(const CornerInput& corner, const double g[9],
                                  kolm::NdimArray<double>& outMatrix,
                                  kolm::NdimArray<double>& outBound);
};
