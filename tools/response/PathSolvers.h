// The library's own problem builders and solvers as window solves of the sliding window, with
// the inequality rows (crop margins, correction limits) left out: what the smoother does to a
// path that never comes near the margin.
#pragma once

#include <cstdint>
#include <vector>

#include "algo/AlgoInfo.h"
#include "algo/FrameProcess.h"
#include "algo/Optimization.h"
#include "algo/OptimizationDigital.h"
#include "algo/OsqpSolver.h"
#include "algo/OsqpSolverDigital.h"
#include "algo/Restriction.h"
#include "algo/RestrictionDigital.h"
#include "data/GyroDataStruct.h"

namespace Response {

// The gyro path (PathSmooth3D): three axes solved together, the pins and the warm start
// carried from run to run as the stream's solver carries them.
class GyroPathSolve {
  public:
    // `unsolved` (may be null) counts the runs whose solver status was not "solved" (1).
    GyroPathSolve(const AxisWeights weights[3], const EISV3FrameProcess& plan, int32_t* unsolved);
    std::vector<std::vector<double>> operator()(const std::vector<std::vector<double>>& raw,
                                                int32_t runCount);

  private:
    void KeepPins(const kolm::NdimArray<double>& x);

    EISV3FrameProcess m_plan;
    AlgoInfo m_info{};
    Optimization m_optimization;
    Restriction m_restriction;
    OsqpSolver m_solver;
    std::vector<GyroDataStruct> m_pinned;
    int32_t* m_unsolved;
};

// The feature (digital) path (PathSmooth5D): X and Y solved one after the other, each with its
// own pins.
class FeaturePathSolve {
  public:
    FeaturePathSolve(const AxisWeights& weights, const EISV3FrameProcess& plan, int32_t* unsolved);
    std::vector<std::vector<double>> operator()(const std::vector<std::vector<double>>& raw,
                                                int32_t runCount);

  private:
    EISV3FrameProcess m_plan;
    AlgoInfo m_info{};
    OptimizationDigital m_optimization;
    RestrictionDigital m_restriction;
    OsqpSolverDigital m_solver;
    std::vector<double> m_pinned[2];
    int32_t* m_unsolved;
};

}  // namespace Response
