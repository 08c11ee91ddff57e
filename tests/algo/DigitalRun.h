// A kind-3 algorithm over a feature stream, its runs executed on the test thread exactly as the
// pool worker executes them, so that single-threaded tests see the feature step.
#pragma once

#include <cstdint>
#include <memory>

#include "algo/AlgoFactory.h"
#include "algo/V3AlgoDigital.h"
#include "tests/algo/AlgoRing.h"
#include "tests/algo/FeatureStream.h"

// The core's weights: the gyro path's and the feature path's (w1 5, w2 20, w3 20, wr 1).
inline AlgoInfo DigitalWeights(int32_t delayNum) {
    AlgoInfo info = DefaultWeights(delayNum);
    info.path5D = {5.0f, 20.0f, 20.0f, 0.0f, 1.0f};
    return info;
}

inline std::shared_ptr<EISAlgo> CreateConfigured(int32_t kind, const AlgoDelayConfig& plan) {
    std::shared_ptr<EISAlgo> algorithm = CreateEISAlgo(kind);
    if (algorithm != nullptr) {
        algorithm->SetDelayNum(plan.delayNum);
        algorithm->CreateRestriction();
        algorithm->SetFrameProcess(plan);
    }
    return algorithm;
}

struct DigitalRun {
    DigitalRun(const FeatureStreamSetup& setup, const AlgoDelayConfig& plan)
        : stream(setup),
          algorithm(std::static_pointer_cast<V3AlgoDigital>(CreateConfigured(3, plan))),
          ring(EmptyRing()),
          info(DigitalWeights(plan.delayNum)) {}

    // Assembles frame k and, on a run frame, runs the worker's run for it.
    void Step(int32_t k) {
        stream.AssembleFrame(ring, k);
        if (algorithm->Inner().GetPhase(k) == 0) {
            algorithm->EisAlgoRun(&ring, k, &info);
        }
    }
    void StepUntil(int32_t last) {
        for (int32_t k = 0; k <= last; ++k) {
            Step(k);
        }
    }
    frameInfo& Frame(int32_t k) { return ring.At(k); }

    FeatureStream stream;
    std::shared_ptr<V3AlgoDigital> algorithm;
    FrameRing ring;
    AlgoInfo info;
};
