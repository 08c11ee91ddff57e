// A one-camera device description and the start record that points at it: what a pipeline
// hands to StartAlgo for the main camera of a phone. Used by the example caller and the tests.
#pragma once

#include <string>

#include "eis_novar.h"

struct SampleDevice {
    CameraSensorConfig camera{};
    OISSensorConfig ois{};
    GyroSensorConfig gyro{};
    AccSensorConfig acc{};
    LaserSensorConfig laser{};
    std::string algoPath;
    std::string pqPath;

    explicit SampleDevice(const std::string& tuningDir)
        : algoPath(tuningDir + "/param_algo.xml"), pqPath(tuningDir + "/param_pq.xml") {
        camera.sensorWidth = 4000;
        camera.sensorHeight = 3000;
        camera.minZoomRate = camera.baseZoomRate = 1.0f;
        camera.maxZoomRate = 10.0f;
        ois.sampleInterval = 1.0f;
        gyro.sampleInterval = 2.0e6f;  // 500 Hz, in the samples' time unit (nanoseconds)
        gyro.timeLevel = 3;            // nanoseconds
    }
    SampleDevice(const SampleDevice&) = delete;  // the start record points into this object
    SampleDevice& operator=(const SampleDevice&) = delete;

    // Every pointer and size the start check asks for; the TNR paths are empty texts.
    EISTNRStartParam StartParam(uint64_t delayFrames = 10) const {
        EISTNRStartParam p{};
        p.eisAlgoConfig.imageDelayCount = delayFrames;
        p.eisAlgo = algoPath.c_str();
        p.eisPQParameter = pqPath.c_str();
        p.mainCameraTNR = p.wideCameraTNR = p.teleCameraTNR = p.superTeleCameraTNR = "";
        p.camSensorConfig = &camera;
        p.camSensorConfigStructSize = sizeof(camera);
        p.camSensorConfigArrayLen = 1;
        p.oisSensorConfig = &ois;
        p.oisSensorConfigStructSize = sizeof(ois);
        p.oisSensorConfigArrayLen = 1;
        p.gyroSensorConfig = &gyro;
        p.gyrosSensorConfigStructSize = sizeof(gyro);
        p.gyroSensorConfigArrayLen = 1;
        p.accSensorConfig = &acc;
        p.accSensorConfigStructSize = sizeof(acc);
        p.accSensorConfigArrayLen = 1;
        p.laserSensorConfig = &laser;
        p.laserSensorConfigStructSize = sizeof(laser);
        p.laserSensorConfigArrayLen = 1;
        return p;
    }
};
