// A core started with a scripted algorithm, and one frame's worth of calls the way the request
// makes them.
#pragma once

#include <memory>

#include "core/AlgoCreation.h"
#include "core/EisHandle.h"
#include "tests/core/ScriptedAlgo.h"

// The factory seam hands out ScriptedAlgo for kinds 1 to 3 and keeps the last one made.
struct ScriptedFactory {
    ScriptedFactory();
    ~ScriptedFactory();
    static std::shared_ptr<ScriptedAlgo> last;
    static bool makeNone;  // the factory has no algorithm for any kind
};

struct FrameOutput {
    int32_t frameId;
    int32_t isDelayFilling;
};

class CoreFixture {
  public:
    // algoType 1, no feature flags, the given delay and stream type.
    explicit CoreFixture(int32_t delayNum = 2, int32_t streamType = 0);

    RetCode Initialize(const AlgoTypeConfig& types);
    // One request's worth of core calls for frame `frameId`; `processed` as the stop rules say.
    FrameOutput Step(int32_t frameId, bool streamStop = false);
    ScriptedAlgo& Algo() { return *ScriptedFactory::last; }

    ScriptedFactory factory;
    eisHandle core;
    bool recordStreamStopFlag = false;
    StreamConfig stream{};
    AlgoDelayConfig plan{};
    std::shared_ptr<CropStruct> crop;
    std::shared_ptr<FrameStruct> frame;
};
