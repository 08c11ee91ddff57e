// The tuning records one frame selected, kept for the next frames while their selection keys stay
// the same: the stream's tuning files do not change after the start, and a lookup gives the same
// record (or the same defaults) for the same keys, so a recalled selection is the one the lookups
// would make. Not used while a switch asks to see the selections (their workflow lines, the timed
// blocks' time lines or trace markers): then every frame selects afresh and writes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/TimeInterval.h"
#include "stream/FrameTuningRecords.h"

// Every value a frame's selection reads, floats by their bits.
struct TuningKey {
    // Places of the frame's values; the OIS key adds the actuator's two after them.
    static constexpr size_t kFrameValues = 14;
    std::array<uint32_t, kFrameValues + 2> values{};

    static uint32_t Bits(float value);
    static uint32_t Bits(int32_t value) { return static_cast<uint32_t>(value); }
    bool operator==(const TuningKey& other) const { return values == other.values; }
};

class TuningCache {
  public:
    // False while any switch shows the selections.
    static bool Usable();

    // The frame key and the OIS actuator's own keys.
    static TuningKey OisKeyOf(const TuningKey& frameKey, const OISSensorConfig& ois);

    // Everything SelectFrameTuning selects, when `key` is the last stored one.
    bool RecallFrame(const TuningKey& key, FrameTuning& tuning) const;
    void StoreFrame(const TuningKey& key, const FrameTuning& tuning);
    // The OIS record the same way.
    bool RecallOis(const TuningKey& key, Config::OISSensorParams& out) const;
    void StoreOis(const TuningKey& key, const Config::OISSensorParams& record);
    // The sample windows' offsets (gyro, OIS, exposure direction of a TimeIntervalInput) the
    // same way; their key is the frame-independent part of the window lookups' input.
    bool RecallWindowOffsets(const TuningKey& key, TimeIntervalInput& input) const;
    void StoreWindowOffsets(const TuningKey& key, const TimeIntervalInput& input);
    // Nothing recalled until the next stores (new tuning files).
    void Clear() {
        m_hasFrame = false;
        m_hasOis = false;
        m_hasWindows = false;
    }

  private:
    bool m_hasFrame = false;
    TuningKey m_frameKey;
    FrameTuning m_frame;
    bool m_hasOis = false;
    TuningKey m_oisKey;
    Config::OISSensorParams m_ois;
    bool m_hasWindows = false;
    TuningKey m_windowKey;
    int32_t m_gyroOffset = 0;
    int32_t m_oisOffset = 0;
    int32_t m_expoDirect = 0;
};
