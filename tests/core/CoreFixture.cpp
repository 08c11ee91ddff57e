/*
 * Runs the stream core against a scripted algorithm and feeds it one synthetic frame per Step. The
 * constructor prepares the crop, frame, stream and plan records, Initialize passes the stream and
 * plan to the core, and Step then reuses the same crop and frame, setting a new id and times.
 * Initialize has to succeed before the first Step. The factory's statics are shared by all
 * fixtures alive at once, so `last` belongs to whichever core was initialized latest.
 */
#include "tests/core/CoreFixture.h"

std::shared_ptr<ScriptedAlgo> ScriptedFactory::last;
bool ScriptedFactory::makeNone = false;

namespace {

std::shared_ptr<EISAlgo> MakeScripted(int32_t algoType) {
    // A refused request leaves `last` pointing at the algorithm made before it.
    if (ScriptedFactory::makeNone || algoType < 1 || algoType > 3) {
        return nullptr;
    }
    ScriptedFactory::last = std::make_shared<ScriptedAlgo>();
    return ScriptedFactory::last;
}

std::shared_ptr<CropStruct> MakeCrop() {
    auto crop = std::make_shared<CropStruct>();
    crop->sensorfullWidth = crop->ipefullWidth = crop->ipeoutWidth = 4000.0f;
    crop->sensorfullHeight = crop->ipefullHeight = crop->ipeoutHeight = 2250.0f;
    crop->sensoroutWidth = 4000.0f;
    crop->sensoroutHeight = 2250.0f;
    crop->srcW = crop->srcWCopy = 1920.0f;
    crop->srcH = crop->srcHCopy = 1080.0f;
    crop->dstW = crop->dstWOri = 1728.0f;
    crop->dstH = crop->dstHOri = 972.0f;
    crop->zoomMin = crop->zoomratio = crop->inSensorZoom = 1.0f;
    crop->zoomMax = 10.0f;
    crop->baseCropRatio = crop->baseCropRatioCopy = 1.0f;
    crop->padFreeDecayFactor = 1.0f;
    return crop;
}

}  // namespace

ScriptedFactory::ScriptedFactory() {
    makeNone = false;
    eis::core::testing::SetAlgoFactory(&MakeScripted);
}

// CoreFixture declares its factory before its core, so the core is destroyed first and the seam is
// still set while that happens.
ScriptedFactory::~ScriptedFactory() {
    eis::core::testing::SetAlgoFactory(nullptr);
    last.reset();
}

CoreFixture::CoreFixture(int32_t delayNum, int32_t streamType)
    : crop(MakeCrop()), frame(std::make_shared<FrameStruct>()) {
    stream = StreamConfig{delayNum, 0, streamType, 0, 0};
    plan = AlgoDelayConfig{delayNum, 1, delayNum - 1, 5, 5, 6 + delayNum};
    frame->gridHnum = kWarpGridRows;
    frame->gridWnum = kWarpGridCols;
    frame->focalLength = 0.7375f;
    frame->exposure_us = 10000;
    frame->rollingShutter = 20000;
    frame->expoDirect = -1;
}

RetCode CoreFixture::Initialize(const AlgoTypeConfig& types) {
    return core.initialize(types, SensorSetupInfo{}, stream, plan, /*pool=*/nullptr);
}

FrameOutput CoreFixture::Step(int32_t frameId, bool streamStop) {
    // Decided first, because the answer controls whether process() runs below; the output is read
    // either way.
    const bool processed = core.TrackStreamStop(streamStop, recordStreamStopFlag);
    core.initFrameControlFlag(ControlFlags{0, 0, 0, 0, 0, 0});
    FrameSamples none;
    core.getDataInfo(none);
    frame->frameId = frameId;
    // Microseconds, 33333 apart: frame 3 gets 1099999.
    frame->frameTime = 1000000 + 33333 * static_cast<int64_t>(frameId);
    frame->frameTimeNs = frame->frameTime * 1000;
    core.getFrameDataInfo(crop, frame);
    core.setAlgoInfo(AlgoInfo{});
    if (processed) {
        core.process();
    }
    core.getOutputWarpInfo();
    FrameOutput out{};
    core.isFrameNotReady(out.isDelayFilling);
    FrameSummary summary;
    core.getSingleFrameInfo(summary);
    out.frameId = summary.warpResult->frameId;
    return out;
}
