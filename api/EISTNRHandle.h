// The object behind an opaque handle: one per video stream, owned by the caller from CreateAlgo
// until DestroyAlgo. Its members are grouped by lifetime: the caller's registration (CreateAlgo),
// the started stream (StartAlgo to StopAlgo, its records until DestroyAlgo) and, inside the
// stream, the per-frame scratch.
#pragma once

#include <cstdint>

#include "eis_novar.h"
#include "stream/EisStream.h"

// Bytes 28..131 of the create record: the caller's callback slots, stored and never called.
constexpr size_t kCallbackSlotsOffset = 28;
constexpr size_t kCallbackSlotsSize = 104;

// What CreateAlgo keeps of the caller: stored, never called; the allocator serves the tuning
// file reader.
struct CallerRegistration {
    qta_algo_mem_allocator_t allocator{};
    void* callerHandle = nullptr;
    uint8_t callbackSlots[kCallbackSlotsSize]{};
    void* dynamicCropCallBackFunc = nullptr;
};

class EISTNRHandle {
  public:
    EISTNRHandle() = default;
    EISTNRHandle(const EISTNRHandle&) = delete;
    EISTNRHandle& operator=(const EISTNRHandle&) = delete;

    int32_t streamType = 0;  // from the create record
    CallerRegistration registration;
    // Released before the registration: a started stream is stopped first.
    EisStream stream;
};
