// Everything a workspace owns. Allocated once in setup; a solve only reads and writes it.
#pragma once

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"
#include "qpsolver/src/KktLdl.h"
#include "qpsolver/src/ReducedLdl.h"
#include "qpsolver/src/Residuals.h"
#include "qpsolver/src/Scaling.h"

struct OSQPSolverState {
    // Copies of the problem; scaled in place during setup.
    eis::qp::Buffer<c_int> Pp, Pi, Ap, Ai;
    eis::qp::Buffer<c_float> Px, Ax, q, l, u;
    csc P{};
    csc A{};

    OSQPData data{};
    OSQPSettings settings{};
    OSQPSolution solution{};
    OSQPInfo info{};
    OSQPWorkspace pub{};

    eis::qp::Scaling scaling;
    eis::qp::Buffer<signed char> rowClass;  // eis::qp::RowClass per row
    eis::qp::Buffer<c_float> rhoVec, rhoInvVec;

    // Iterates in scaled space, updated in place by each step; x and z point into xBuf and zBuf.
    eis::qp::Buffer<c_float> xBuf, zBuf;
    c_float* x = nullptr;
    c_float* z = nullptr;
    eis::qp::Buffer<c_float> y, deltaX, deltaY;
    // The reduced back end already holds A' diag(rho) b_z of the current z, y and rho (left by
    // the last step's row pass). Cleared whenever a solve starts or rho changes.
    bool rowRhsReady = false;
    eis::qp::Buffer<c_float> solX, solY;

    // Products of the last residual evaluation.
    eis::qp::Buffer<c_float> AxVec, PxVec, AtyVec;
    // Work vectors of the infeasibility tests.
    eis::qp::Buffer<c_float> workN, workM;
    eis::qp::Residuals residuals;

    eis::qp::KktLdl kkt;
    eis::qp::ReducedLdl reduced;
    eis::qp::LinearSystem* linsys = nullptr;

    c_int n() const { return data.n; }
    c_int m() const { return data.m; }
};
