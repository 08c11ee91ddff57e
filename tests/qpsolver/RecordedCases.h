// Solver runs whose outcomes are recorded in recorded_solutions.txt, so that a change of the
// solver's internals can be checked against the iterates it produced before: same status,
// iteration count and rho updates, same x and y to rounding.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "osqp.h"

namespace eis::qp::testing {

struct Outcome {
    c_int status = 0;
    c_int iter = 0;
    c_int rhoUpdates = 0;
    c_float rho = 0.0;
    std::vector<c_float> x;
    std::vector<c_float> y;
    // Normalised certificate of an infeasible outcome (x and y hold the fill value then).
    std::vector<c_float> certificate;
};

struct RecordedCase {
    std::string name;
    std::function<Outcome()> run;
};

const std::vector<RecordedCase>& RecordedCases();

}  // namespace eis::qp::testing
