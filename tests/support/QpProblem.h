// Test helpers: a QP held in owned arrays, the fixture reader, and a workspace owner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "osqp.h"

namespace eis::qp::testing {

// Compressed-column matrix with owned storage.
struct CscMatrix {
    c_int rows = 0;
    c_int cols = 0;
    std::vector<c_int> p{0};
    std::vector<c_int> i;
    std::vector<c_float> x;
    csc view{};

    // Entries with |v| <= dropBelow are left out; upperOnly keeps row <= column only.
    static CscMatrix FromDense(const std::vector<std::vector<c_float>>& dense, c_int cols,
                               bool upperOnly, c_float dropBelow = 0.0);
    csc* Csc();
};

struct QpProblem {
    CscMatrix P, A;
    std::vector<c_float> q, l, u;
    OSQPData data{};

    c_int n() const { return P.cols; }
    c_int m() const { return A.rows; }
    OSQPData* Data();
};

// Reads a fixture file of tests/fixtures/qp (format in its README). Infinite bounds become
// +-OSQP_INFTY. Returns false when the file is missing or malformed.
bool LoadFixture(const std::string& name, QpProblem& out);
// Whitespace-separated numbers, one vector per line.
bool LoadVectors(const std::string& name, std::vector<std::vector<c_float>>& out);
std::string FixturePath(const std::string& name);

// The path smoother's settings: defaults with max_iter 3000, eps_abs = eps_rel = 1e-5.
OSQPSettings SmootherSettings();

struct WorkspaceDeleter {
    void operator()(OSQPWorkspace* w) const { osqp_cleanup(w); }
};
using Workspace = std::unique_ptr<OSQPWorkspace, WorkspaceDeleter>;

// Runs osqp_setup; code receives its return value.
Workspace SetUpWorkspace(QpProblem& problem, const OSQPSettings& settings, c_int& code);

}  // namespace eis::qp::testing
