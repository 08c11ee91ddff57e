// Pieces shared by the recorded streams of the algorithm tests: gyro samples from a rate
// function, the crop and timing records of a frame, and its assembly in the core's order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/GyroSample.h"
#include "dataflow/DataFlow.h"
#include "geometry/frame/FrameRing.h"

// Angular rates (rad/s) about x, y and z at a sample time (us).
using GyroRates = std::function<void(int64_t timeUs, double rate[3])>;

// Pushes one gyro sample every `periodUs` from `nextUs` up to `untilUs`; `nextUs` moves on.
inline void PushGyroSamples(DataFlow& dataFlow, int64_t& nextUs, int64_t untilUs, int64_t periodUs,
                            const GyroRates& rates) {
    std::vector<std::shared_ptr<GyroSample>> samples;
    for (; nextUs <= untilUs; nextUs += periodUs) {
        auto sample = std::make_shared<GyroSample>();
        double rate[3] = {0.0, 0.0, 0.0};
        rates(nextUs, rate);
        sample->timeStamp = static_cast<uint64_t>(nextUs);
        sample->gyroX = rate[0];
        sample->gyroY = rate[1];
        sample->gyroZ = rate[2];
        sample->timeLevel = 2;
        samples.push_back(sample);
    }
    dataFlow.StageSamples(samples);
    dataFlow.DispatchSamples();
}

// A crop of srcW x srcH onto dstW x dstH, the image processor not cropping (zoom 1).
inline std::shared_ptr<CropStruct> StreamCrop(float srcW, float srcH, float dstW, float dstH) {
    auto crop = std::make_shared<CropStruct>();
    *crop = CropStruct{};
    crop->ipefullWidth = crop->ipeoutWidth = srcW;
    crop->ipefullHeight = crop->ipeoutHeight = srcH;
    crop->srcW = crop->srcWCopy = srcW;
    crop->srcH = crop->srcHCopy = srcH;
    crop->dstW = crop->dstWOri = dstW;
    crop->dstH = crop->dstHOri = dstH;
    crop->padFreeDecayFactor = 1.0f;
    return crop;
}

// Frame k starting at `frameTime` (us) on the 27 x 35 grid; the focal length in pixels of an
// image `srcW` wide.
inline std::shared_ptr<FrameStruct> StreamTiming(int32_t k, int64_t frameTime, float focalPx,
                                                 float srcW, int32_t readoutUs,
                                                 int32_t exposureUs) {
    auto timing = std::make_shared<FrameStruct>();
    *timing = FrameStruct{};
    timing->frameId = k;
    timing->gridHnum = kWarpGridRows;
    timing->gridWnum = kWarpGridCols;
    timing->frameTime = frameTime;
    timing->frameTimeNs = frameTime * 1000;
    timing->focalLength = focalPx / srcW;  // relative to the image width
    timing->rollingShutter = readoutUs;
    timing->exposure_us = exposureUs;
    return timing;
}

// Ring entry k assembled as the core assembles it.
inline void AssembleRingFrame(FrameRing& ring, int32_t k, const ControlFlags& flags,
                              const DataFlow& dataFlow,
                              const std::shared_ptr<const FrameStruct>& timing,
                              const std::shared_ptr<const CropStruct>& crop) {
    frameInfo& frame = ring.Claim(k);
    if (!frame.m_gridInfo) {
        frame.InitialFrameInfo();
    }
    frame.InitialControlFlag(flags);
    frame.AcceptSensorData(dataFlow, timing, crop);
    frame.AcceptCropInfo(crop);
    frame.AcceptPadFree();
    frame.AcceptFrameInfo(timing);
    frame.AcceptGridData(dataFlow);
}
