// The digest of a solver outcome, bit for bit: status, iterations, rho updates, the final rho and
// every entry of x, y and the certificate.
#pragma once

#include <string>

#include "tests/qpsolver/RecordedCases.h"
#include "tests/support/Digest.h"

namespace eis::qp::testing {

inline std::string OutcomeDigest(const Outcome& o) {
    eis::test::Digest digest;
    digest.Add(static_cast<int64_t>(o.status));
    digest.Add(static_cast<int64_t>(o.iter));
    digest.Add(static_cast<int64_t>(o.rhoUpdates));
    digest.Add(o.rho);
    digest.Add(o.x);
    digest.Add(o.y);
    digest.Add(o.certificate);
    return digest.Hex();
}

}  // namespace eis::qp::testing
