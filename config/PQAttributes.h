// Key records of the keyed param_pq.xml sections: attribute names in tree-level order, each key
// -1 (any value) until read.
#pragma once

#include <cstdint>
#include <tuple>

#include "config/EISXMLItem.h"
#include "config/EISXMLParams.h"

namespace Config {

// Key record of the sections keyed by the camera alone; `Section` only makes the types distinct.
template <typename Section>
struct CameraIndexAttributes final
    : PrintedRecord<CameraIndexAttributes<Section>, EISXMLAttributes> {
    // One "%s:%d" pair for the one key; the text before it is copied into the line unchanged.
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d";
    EISXMLItem<int32_t> cameraIndex{"camera_index", -1};

    // Self is deduced as const or non-const, so one list serves both printing, which only reads
    // the items, and filling the keys, which writes through the references.
    template <typename Self>
    static auto Tie(Self& r) {
        // Even a single key is returned as a tuple, because the callers expand it with std::apply.
        return std::tie(r.cameraIndex);
    }
};

using AFAttributes = CameraIndexAttributes<struct AFSection>;
using ExpoAttributes = CameraIndexAttributes<struct ExpoSection>;
using RecedeStabilizationAttributes = CameraIndexAttributes<struct RecedeStabilizationSection>;
using OISServeOnAttributes = CameraIndexAttributes<struct OISServeOnSection>;
using DisFitAttributes = CameraIndexAttributes<struct DisFitSection>;

// Six keys make six tree levels, so a FindParams call on this section needs six values in the
// order of Tie: camera, driver IC, gyro sensor, actuator type, sensor mode, resolution.
struct OISSensorAttributes final : PrintedRecord<OISSensorAttributes, EISXMLAttributes> {
    // Pairs and keys must stay equal in number: a seventh key without a seventh pair makes
    // FormatItemLine return false and leaves that key out of the line.
    static constexpr const char* kPrintFormat =
        "param_pq.xml %s:%d, %s:%d, %s:%d, %s:%d, %s:%d, %s:%d";
    EISXMLItem<int32_t> cameraIndex{"camera_index", -1};
    EISXMLItem<int32_t> driverIC{"driverIC", -1};
    EISXMLItem<int32_t> gyroSensor{"gyro_sensor", -1};
    EISXMLItem<int32_t> actuatorType{"actuator_type", -1};
    EISXMLItem<int32_t> sensorMode{"sensor_mode", -1};
    EISXMLItem<int32_t> resolution{"resolution", -1};

    template <typename Self>
    static auto Tie(Self& r) {
        // Reordering this list changes which tree level each key selects and which FindParams
        // argument fills it. As all keys are int32_t, the compiler would not notice callers that
        // still use the old order.
        return std::tie(r.cameraIndex, r.driverIC, r.gyroSensor, r.actuatorType, r.sensorMode,
                        r.resolution);
    }
};

// Also six levels, but not the same six as the OIS sensor record: the second value here is the
// gyro sensor, where that record has the driver IC.
struct EISAttributes final : PrintedRecord<EISAttributes, EISXMLAttributes> {
    static constexpr const char* kPrintFormat =
        "param_pq.xml %s:%d, %s:%d, %s:%d, %s:%d, %s:%d, %s:%d";
    EISXMLItem<int32_t> cameraIndex{"camera_index", -1};
    EISXMLItem<int32_t> gyroSensor{"gyro_sensor", -1};
    EISXMLItem<int32_t> sensorMode{"sensor_mode", -1};
    EISXMLItem<int32_t> resolution{"resolution", -1};
    EISXMLItem<int32_t> fps{"fps", -1};
    EISXMLItem<int32_t> cameraScene{"camera_scene", -1};

    template <typename Self>
    static auto Tie(Self& r) {
        // The last two levels are fps and camera scene; a new key needs an entry here, a pair in
        // the format and one more value in each lookup.
        return std::tie(r.cameraIndex, r.gyroSensor, r.sensorMode, r.resolution, r.fps,
                        r.cameraScene);
    }
};

// Two levels: records are told apart by lens type within a camera.
struct DistortAttributes final : PrintedRecord<DistortAttributes, EISXMLAttributes> {
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d, %s:%d";
    EISXMLItem<int32_t> cameraIndex{"camera_index", -1};
    EISXMLItem<int32_t> cameraLensType{"camera_lensType", -1};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.cameraIndex, r.cameraLensType);
    }
};

// Three levels, with the stabilisation mode ahead of the resolution.
struct ScalingModeAttributes final : PrintedRecord<ScalingModeAttributes, EISXMLAttributes> {
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d, %s:%d, %s:%d";
    EISXMLItem<int32_t> cameraIndex{"camera_index", -1};
    EISXMLItem<int32_t> stabMode{"stabMode", -1};
    EISXMLItem<int32_t> resolution{"resolution", -1};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.cameraIndex, r.stabMode, r.resolution);
    }
};

// The only key record here without a camera index: its first level is fps, so a record applies
// whatever the camera is.
struct RecedePadFreeAttributes final : PrintedRecord<RecedePadFreeAttributes, EISXMLAttributes> {
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d, %s:%d, %s:%d";
    EISXMLItem<int32_t> fps{"fps", -1};
    EISXMLItem<int32_t> stabMode{"stabMode", -1};
    EISXMLItem<int32_t> resolution{"resolution", -1};

    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.fps, r.stabMode, r.resolution);
    }
};

// Key record of both path-smoothing sections.
template <typename Section>
struct PathSmoothAttributes final : PrintedRecord<PathSmoothAttributes<Section>, EISXMLAttributes> {
    // Shared by both sections, so their key lines look the same in the log.
    static constexpr const char* kPrintFormat = "param_pq.xml %s:%d, %s:%d, %s:%d";
    EISXMLItem<int32_t> cameraIndex{"camera_index", -1};
    EISXMLItem<int32_t> algoType{"algoType", -1};
    EISXMLItem<int32_t> stabMode{"stabMode", -1};

    template <typename Self>
    static auto Tie(Self& r) {
        // FindParams(tree, 0, 2, 1) asks for camera 0, algoType 2, stabMode 1.
        return std::tie(r.cameraIndex, r.algoType, r.stabMode);
    }
};

using PathSmooth5DAttributes = PathSmoothAttributes<struct PathSmooth5DSection>;
using PathSmooth3DAttributes = PathSmoothAttributes<struct PathSmooth3DSection>;

}  // namespace Config
