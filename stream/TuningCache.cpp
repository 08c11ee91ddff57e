/*
 * Remembers one selection each for the frame tuning, the OIS record and the window offsets. Each
 * has its own key and flag, so storing one kind leaves the others recallable. A store replaces the
 * previous entry, and a recall with another key returns false and leaves the output untouched. The
 * recalls do not look at the switches, so callers ask Usable first, as SelectWindowOffsets does.
 */
#include "stream/TuningCache.h"

#include <cstring>

#include "common/base/Switches.h"

// Comparing bits makes the match exact: 0.0f and -0.0f give different keys, while a NaN matches
// the same NaN.
uint32_t TuningKey::Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool TuningCache::Usable() {
    return !g_apiSwitch.workflowOpen && !g_apiSwitch.pmuOpen && !g_apiSwitch.traceOpen;
}

TuningKey TuningCache::OisKeyOf(const TuningKey& frameKey, const OISSensorConfig& ois) {
    TuningKey key = frameKey;
    // The frame's values fill places 0 to 13, so these two go to 14 and 15, the last of the array.
    key.values[TuningKey::kFrameValues] = TuningKey::Bits(ois.driveric);
    key.values[TuningKey::kFrameValues + 1] = TuningKey::Bits(ois.actuatorType);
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

bool TuningCache::RecallWindowOffsets(const TuningKey& key, TimeIntervalInput& input) const {
    if (!m_hasWindows || !(key == m_windowKey)) {
        return false;
    }
    // Only the offsets and the direction are filled; the frame's timing in input stays as the
    // caller set it.
    input.gyroOffset = m_gyroOffset;
    input.oisOffset = m_oisOffset;
    input.expoDirect = m_expoDirect;
    return true;
}

void TuningCache::StoreWindowOffsets(const TuningKey& key, const TimeIntervalInput& input) {
    m_windowKey = key;
    m_gyroOffset = input.gyroOffset;
    m_oisOffset = input.oisOffset;
    m_expoDirect = input.expoDirect;
    m_hasWindows = true;
}
