// The object behind an opaque handle: one per video stream, owned by the caller from CreateAlgo
// until DestroyAlgo.
#pragma once

#include <cstdint>
#include <memory>

#include "eis_novar.h"

class eisHandle;

// Size of the tuning-selection request when no tuning file overrides it.
struct DefaultResolutionSize {
    float width = 2400.0f;
    float height = 1352.0f;
};

// Bytes 28..131 of the create record: the caller's callback slots, stored and never called.
constexpr size_t kCallbackSlotsOffset = 28;
constexpr size_t kCallbackSlotsSize = 104;

class EISTNRHandle {
  public:
    // Stream identity.
    int32_t streamType = 0;
    int32_t algoType = 0;         // from the start record
    int32_t controlAlgoType = 0;  // the active algorithm kind of the tuning, 3 = feature-based
    bool recordStreamStopFlag = false;

    // Caller registration.
    qta_algo_mem_allocator_t allocator{};
    void* callerHandle = nullptr;
    uint8_t callbackSlots[kCallbackSlotsSize]{};
    void* dynamicCropCallBackFunc = nullptr;

    DefaultResolutionSize defaultResolution;

    // The stabilisation core; empty until a start succeeds.
    std::shared_ptr<eisHandle> core;
};
