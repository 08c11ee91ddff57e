#include "stream/TuningCache.h"

#include <cstring>

#include "common/base/Switches.h"
#include "stream/EisStream.h"

namespace {

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Places of the frame's values in a key; the OIS key adds two after them.
constexpr size_t kFrameValues = 14;
static_assert(kFrameValues + 2 == std::tuple_size<decltype(TuningKey::values)>::value,
              "room for the actuator's keys");

uint32_t Bits(int32_t value) {
    return static_cast<uint32_t>(value);
}

}  // namespace

bool TuningCache::Usable() {
    return !g_apiSwitch.workflowOpen && !g_apiSwitch.pmuOpen && !g_apiSwitch.traceOpen;
}

TuningKey TuningCache::FrameKeyOf(const EisStream& stream, const CalculateWarpInfoParam& request,
                                  const FrameKeys& keys, const CameraSensorEntry& camera) {
    TuningKey key;
    key.values = {Bits(keys.camKey),
                  Bits(keys.fpsType),
                  Bits(keys.resolutionKey),
                  Bits(request.camSensorMode),
                  Bits(request.cropInfo.eis.srcWidth),
                  Bits(request.cropInfo.eis.srcHeight),
                  Bits(request.rollingShutterTime),
                  Bits(stream.configuration.defaultResolution.width),
                  Bits(stream.configuration.defaultResolution.height),
                  Bits(stream.start.gyroSensor.gyroType),
                  Bits(stream.start.cameraScene),
                  Bits(stream.controlAlgoType),
                  Bits(stream.streamType),
                  Bits(camera.config.lensType)};
    return key;
}

TuningKey TuningCache::OisKeyOf(const TuningKey& frameKey, const OISSensorConfig& ois) {
    TuningKey key = frameKey;
    key.values[kFrameValues] = Bits(ois.driveric);
    key.values[kFrameValues + 1] = Bits(ois.actuatorType);
    return key;
}

bool TuningCache::RecallFrame(const TuningKey& key, FrameTuning& tuning) const {
    if (!m_hasFrame || !(key == m_frameKey)) {
        return false;
    }
    tuning = m_frame;
    return true;
}

void TuningCache::StoreFrame(const TuningKey& key, const FrameTuning& tuning) {
    m_frameKey = key;
    m_frame = tuning;
    m_hasFrame = true;
}

bool TuningCache::RecallOis(const TuningKey& key, Config::OISSensorParams& out) const {
    if (!m_hasOis || !(key == m_oisKey)) {
        return false;
    }
    out = m_ois;
    return true;
}

void TuningCache::StoreOis(const TuningKey& key, const Config::OISSensorParams& record) {
    m_oisKey = key;
    m_ois = record;
    m_hasOis = true;
}
