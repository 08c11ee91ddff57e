// One stream's algorithm as the core sets it up, with its ring and hand-off record.
#pragma once

#include <cstdint>
#include <memory>

#include "algo/AlgoFactory.h"
#include "algo/V3Algo.h"
#include "tests/algo/AlgoRing.h"

struct AlgoStream {
    // Kind 1 or 2 with the delay plan; a pool (borrowed, released again by the destructor) and
    // the worker slot as the core gives them.
    AlgoStream(int32_t kind, const AlgoDelayConfig& plan, MThreadPool* pool = nullptr,
               int32_t slot = -1)
        : algorithm(std::static_pointer_cast<V3Algo>(CreateEISAlgo(kind))), ring(EmptyRing()) {
        algorithm->SetPool(pool);
        algorithm->SetWorkerSlot(slot);
        algorithm->SetDelayNum(plan.delayNum);
        algorithm->CreateRestriction();
        algorithm->SetFrameProcess(plan);
        context.ring = &ring;
        context.algoInfo = DefaultWeights(plan.delayNum);
    }
    ~AlgoStream() {
        algorithm->WaitWorker();
        algorithm->SetPool(nullptr);
    }
    AlgoStream(const AlgoStream&) = delete;
    AlgoStream& operator=(const AlgoStream&) = delete;

    void Run(int32_t frame) { algorithm->AlgoRun(&ring, frame, nullptr, nullptr, &context); }
    // Fills and runs frames first..last.
    void Run(const RingScene& scene, int32_t first, int32_t last) {
        for (int32_t frame = first; frame <= last; ++frame) {
            FillFrame(ring, frame, scene);
            Run(frame);
        }
    }

    std::shared_ptr<V3Algo> algorithm;
    FrameRing ring;
    AlgoRunContext context;
};
