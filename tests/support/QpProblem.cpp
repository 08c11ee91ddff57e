/*
 * Reads text fixtures into quadratic programs and hands them to OSQP. LoadFixture takes the sizes
 * n and m, then P, q, A, l and u in that order as dense rows, and FromDense compresses the two
 * matrices. Data and Csc build views that point into the problem's own vectors, so the problem
 * must stay alive and its vectors unresized while a view is in use.
 */
#include "tests/support/QpProblem.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace eis::qp::testing {

// Walks column by column so that row indices ascend within a column. p starts as {0} and gains one
// end offset per column: {{4,1},{1,2}} with upperOnly gives p {0,1,3}, i {0,0,1}, x {4,1,2}. cols
// is passed in because a matrix without rows cannot tell its width.
CscMatrix CscMatrix::FromDense(const std::vector<std::vector<c_float>>& dense, c_int cols,
                               bool upperOnly, c_float dropBelow) {
    CscMatrix M;
    M.rows = static_cast<c_int>(dense.size());
    M.cols = cols;
    for (c_int j = 0; j < cols; ++j) {
        for (c_int r = 0; r < M.rows; ++r) {
            const c_float v = dense[r][j];
            if ((upperOnly && r > j) || std::fabs(v) <= dropBelow || v == 0.0) {
                continue;
            }
            M.i.push_back(r);
            M.x.push_back(v);
        }
        M.p.push_back(static_cast<c_int>(M.i.size()));
    }
    return M;
}

csc* CscMatrix::Csc() {
    // The final -1 is OSQP's mark for compressed-column rather than triplet form.
    view = csc{static_cast<c_int>(x.size()), rows, cols, p.data(), i.data(), x.data(), -1};
    return &view;
}

OSQPData* QpProblem::Data() {
    data = OSQPData{n(), m(), P.Csc(), A.Csc(), q.data(), l.data(), u.data()};
    return &data;
}

std::string FixturePath(const std::string& name) {
    return std::string(EIS_TEST_DATA_DIR) + "/qp/" + name;
}

namespace {

bool ReadRow(std::istream& in, c_int count, std::vector<c_float>& row) {
    row.assign(static_cast<size_t>(count), 0.0);
    for (auto& v : row) {
        std::string token;
        if (!(in >> token)) {
            return false;
        }
        // strtod understands "inf", which stream extraction into a double does not; the next line
        // then clamps it to OSQP_INFTY.
        v = std::strtod(token.c_str(), nullptr);
        v = v > OSQP_INFTY ? OSQP_INFTY : (v < -OSQP_INFTY ? -OSQP_INFTY : v);
    }
    return true;
}

bool ReadMatrix(std::istream& in, c_int rows, c_int cols, std::vector<std::vector<c_float>>& M) {
    M.resize(static_cast<size_t>(rows));
    for (auto& row : M) {
        if (!ReadRow(in, cols, row)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool LoadFixture(const std::string& name, QpProblem& out) {
    std::ifstream in(FixturePath(name));
    c_int n = 0;
    c_int m = 0;
    if (!(in >> n >> m)) {
        return false;
    }
    std::vector<std::vector<c_float>> P, A;
    if (!ReadMatrix(in, n, n, P) || !ReadRow(in, n, out.q) || !ReadMatrix(in, m, n, A) ||
        !ReadRow(in, m, out.l) || !ReadRow(in, m, out.u)) {
        return false;
    }
    // 2^-23 is about 1.19e-7; matrix entries of that size or smaller are left out of the sparsity
    // pattern.
    const c_float drop = std::ldexp(1.0, -23);
    out.P = CscMatrix::FromDense(P, n, /*upperOnly=*/true, drop);
    out.A = CscMatrix::FromDense(A, n, /*upperOnly=*/false, drop);
    out.A.rows = m;
    return true;
}

bool LoadVectors(const std::string& name, std::vector<std::vector<c_float>>& out) {
    std::ifstream in(FixturePath(name));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<c_float> row;
        std::string token;
        while (words >> token) {
            row.push_back(std::strtod(token.c_str(), nullptr));
        }
        // A blank line still adds an empty vector, so indices in out follow the line numbers of
        // the file.
        out.push_back(row);
    }
    return !out.empty();
}

OSQPSettings SmootherSettings() {
    OSQPSettings s;
    osqp_set_default_settings(&s);
    s.max_iter = 3000;
    s.eps_abs = 1e-5;
    s.eps_rel = 1e-5;
    return s;
}

Workspace SetUpWorkspace(QpProblem& problem, const OSQPSettings& settings, c_int& code) {
    OSQPWorkspace* work = nullptr;
    code = osqp_setup(&work, problem.Data(), &settings);
    return Workspace(work);
}

}  // namespace eis::qp::testing
