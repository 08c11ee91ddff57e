// The core's ring of frame records: frame number k lives in slot k mod kFrameRingSize, and each
// slot is stamped with the number of the frame it holds, so that a record is only ever reached
// by the number of its own frame.
//
// Thread-safety: the caller's thread claims slots for new frames and reads the output frames; a
// threaded smoothing run on the pool worker reads its window and writes the frames it solves,
// all older than the frame in work. The ring keeps which frames the run in flight may write
// (BeginRun) and waits for that run before the caller's thread reads one of them (Settled): the
// rule lives here, not at the call sites. The run bookkeeping is the caller's thread's alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/frame/FrameInfo.h"

constexpr int32_t kFrameRingSize = 300;

// Frame number of the frame `back` frames before frame `cur`, clamped at frame 0.
inline int64_t FrameBack(int64_t cur, int64_t back) {
    return cur - (back < cur ? back : cur);
}

// One slot: the number of the frame it holds (kNoFrame before its first claim) and that frame's
// record. The record's per-frame warp state (a deferred warp) is reset with the stamp when the
// slot is claimed for a new frame.
struct FrameSlot {
    static constexpr int64_t kNoFrame = -1;
    int64_t frame = kNoFrame;
    frameInfo record;
};

class FrameRing {
  public:
    // Blocks until the smoothing run in flight (if any) is done.
    using RunWait = std::function<void()>;

    // kFrameRingSize slots holding no frame; a shorter ring (`slots` below kFrameRingSize) holds
    // only the frames whose slot it has, and the algorithms refuse to run on it.
    FrameRing() : FrameRing(static_cast<size_t>(kFrameRingSize)) {}
    explicit FrameRing(size_t slots) : m_slots(slots) {}

    size_t size() const { return m_slots.size(); }

    // Gives every record its objects and forgets every stamp; 1 when a record's objects could
    // not be made (its line is written), else 0.
    int InitialFrameInfo();
    // Forgets every stamp: frame numbers start again from 0 (a restarted stream, with no run in
    // flight). The records keep their objects.
    void Forget();

    // The slot of frame `frame` stamped for it; its record keeps the objects of the frame it held
    // before, to be assembled anew.
    frameInfo& Claim(int64_t frame);
    // Whether the slot of `frame` holds it.
    bool Holds(int64_t frame) const;
    // The record of frame `frame`. Reaching a slot that holds another frame (or none) is a fault:
    // it asserts in a debug build; in a release build it writes one error line and gives a blank
    // record (no rotation, no warp: the identity), never the other frame's values.
    frameInfo& At(int64_t frame);
    const frameInfo& At(int64_t frame) const;
    // The record of the frame `back` frames before frame `cur`, clamped at frame 0.
    frameInfo& Back(int64_t cur, int64_t back) { return At(FrameBack(cur, back)); }
    const frameInfo& Back(int64_t cur, int64_t back) const { return At(FrameBack(cur, back)); }

    // A run is handed to the worker that may write frames `lowestWritten` and later;
    // `waitForRun` blocks until it is done.
    void BeginRun(int64_t lowestWritten, RunWait waitForRun);
    // Computes the deferred warps of frames `from` .. `to` - 1 that have not been read for
    // output: a run calls it for the frames it wrote and the next run will not write, so each
    // of their warps is computed once and on the run's thread, not on the caller's when the
    // frame is handed out.
    void SettleWarps(int64_t from, int64_t to);
    // The record of `frame` for the caller's thread to read or complete: when the run in flight
    // may write it, the ring waits for that run first.
    frameInfo& Settled(int64_t frame);
    // The record of `frame` whose warp the caller's thread reads (to hand it out or dump it):
    // settled, and a warp a run deferred computed now.
    frameInfo& Observed(int64_t frame);
    // Waits for the run in flight (if any), whatever it writes.
    void SettleRun();

  private:
    // The slot that frame `frame` lives in, or null beyond a short ring.
    const FrameSlot* SlotOf(int64_t frame) const;
    // The stand-in record handed out for a stale read, blank again on every call.
    static frameInfo& StaleStandIn(int64_t frame, const FrameSlot* slot);

    std::vector<FrameSlot> m_slots;
    // The run in flight: how to wait for it, and the lowest frame it may write (no run while
    // negative).
    RunWait m_waitForRun;
    int64_t m_runLowest = FrameSlot::kNoFrame;
};
