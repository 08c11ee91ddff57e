/*
 * Keeps frame records in a fixed set of slots, frame n in slot n % kFrameRingSize, so a later
 * frame takes over the slot of an earlier one. The number stored by Claim tells whose record a
 * slot holds, and At checks it before handing the record out. BeginRun notes the lowest frame a
 * run may still write; Settled waits for that run before returning such a frame. Observed also
 * completes a deferred warp and marks the grid as read, after which SettleWarps passes the frame
 * over.
 */
#include "geometry/frame/FrameRing.h"

#include <cassert>

#include "common/base/Log.h"

int FrameRing::InitialFrameInfo() {
    Forget();
    for (FrameSlot& slot : m_slots) {
        if (slot.record.InitialFrameInfo() != 0) {
            return 1;
        }
    }
    return 0;
}

void FrameRing::Forget() {
    for (FrameSlot& slot : m_slots) {
        slot.frame = FrameSlot::kNoFrame;
    }
    m_runLowest = FrameSlot::kNoFrame;
}

const FrameSlot* FrameRing::SlotOf(int64_t frame) const {
    if (frame < 0) {
        return nullptr;
    }
    // Negative frames have to be gone by now: their remainder can be negative and would become a
    // huge index in the cast.
    const size_t index = static_cast<size_t>(frame % kFrameRingSize);
    return index < m_slots.size() ? &m_slots[index] : nullptr;
}

frameInfo& FrameRing::Claim(int64_t frame) {
    FrameSlot* slot = const_cast<FrameSlot*>(SlotOf(frame));
    if (slot == nullptr) {
        return StaleStandIn(frame, nullptr);
    }
    slot->frame = frame;
    // Only the warp state is reset; the objects and values of the slot's previous frame stay until
    // the assembly steps replace them.
    slot->record.ResetWarpState();
    return slot->record;
}

bool FrameRing::Holds(int64_t frame) const {
    const FrameSlot* slot = SlotOf(frame);
    return slot != nullptr && slot->frame == frame;
}

const frameInfo& FrameRing::At(int64_t frame) const {
    const FrameSlot* slot = SlotOf(frame);
    if (slot == nullptr || slot->frame != frame) {
        return StaleStandIn(frame, slot);
    }
    return slot->record;
}

frameInfo& FrameRing::At(int64_t frame) {
    return const_cast<frameInfo&>(static_cast<const FrameRing&>(*this).At(frame));
}

frameInfo& FrameRing::StaleStandIn(int64_t frame, const FrameSlot* slot) {
    assert(!"frame ring slot reached for a frame it does not hold");
    EIS_LOGE("frame ring slot of frame %lld holds frame %lld: frame %lld goes out as the identity",
             static_cast<long long>(frame),
             static_cast<long long>(slot != nullptr ? slot->frame : FrameSlot::kNoFrame),
             static_cast<long long>(frame));
    // One per thread: the worker and the caller's thread may each hit one.
    static thread_local frameInfo standIn;
    // Cleared on each hit, so nothing written into it earlier is seen again; a reference from an
    // earlier hit on the same thread sees the reset too.
    standIn = frameInfo{};
    return standIn;
}

void FrameRing::BeginRun(int64_t lowestWritten, RunWait waitForRun) {
    m_waitForRun = std::move(waitForRun);
    m_runLowest = lowestWritten < 0 ? 0 : lowestWritten;
}

void FrameRing::SettleWarps(int64_t from, int64_t to) {
    for (int64_t frame = from < 0 ? 0 : from; frame < to; ++frame) {
        if (!Holds(frame)) {
            continue;
        }
        frameInfo& record = At(frame);
        // A frame rewritten after it went out is left to a read that may never come.
        if (!record.GridRead()) {
            record.SettleWarp();
        }
    }
}

frameInfo& FrameRing::Settled(int64_t frame) {
    // Frames below the run's lowest are not written by it and are returned without waiting.
    if (m_runLowest >= 0 && frame >= m_runLowest) {
        SettleRun();
    }
    return At(frame);
}

frameInfo& FrameRing::Observed(int64_t frame) {
    frameInfo& record = Settled(frame);
    record.SettleWarp();
    record.MarkGridRead();
    return record;
}

void FrameRing::SettleRun() {
    if (m_runLowest >= 0 && m_waitForRun) {
        m_waitForRun();
    }
    // Closing the run here makes later reads skip the wait until the next BeginRun.
    m_runLowest = FrameSlot::kNoFrame;
}
