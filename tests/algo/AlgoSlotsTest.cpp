// Slot order of the algorithm interface and of the operations each kind appends to it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "algo/V3Algo.h"
#include "algo/V3AlgoDigital.h"

namespace {

// Table slot of a virtual operation, from its member pointer in the Itanium C++ ABI (the Arm
// variant keeps the virtual bit in the adjustment); -1 for a non-virtual one.
template <typename MemberPointer>
std::ptrdiff_t SlotOf(MemberPointer member) {
    struct Representation {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep{};
    static_assert(sizeof(MemberPointer) == sizeof(Representation), "Itanium member pointer");
    std::memcpy(&rep, &member, sizeof(rep));
#if defined(__arm__) || defined(__aarch64__)
    const bool isVirtual = (rep.adj & 1) != 0;
    const std::uintptr_t offset = rep.ptr;
#else
    const bool isVirtual = (rep.ptr & 1) != 0;
    const std::uintptr_t offset = rep.ptr - 1;
#endif
    return isVirtual ? static_cast<std::ptrdiff_t>(offset / sizeof(void*)) : -1;
}

// Eight operations, the destructor pair in slots 8 and 9, then the kind's own operations.
TEST(AlgoSlots, InterfaceThenDestructorsThenTheKindsOperations) {
    EXPECT_EQ(SlotOf(&EISAlgo::InitRun), 0);
    EXPECT_EQ(SlotOf(&EISAlgo::AlgoRun), 1);
    EXPECT_EQ(SlotOf(&EISAlgo::CreateRestriction), 2);
    EXPECT_EQ(SlotOf(&EISAlgo::SetFrameProcess), 3);
    EXPECT_EQ(SlotOf(&EISAlgo::IsThreaded), 4);
    EXPECT_EQ(SlotOf(&EISAlgo::WaitWorker), 5);
    EXPECT_EQ(SlotOf(&EISAlgo::SetOsqpBypass), 6);
    EXPECT_EQ(SlotOf(&EISAlgo::ResetRunCount), 7);
    EXPECT_EQ(SlotOf(&V3Algo::eisAlgoRun), 10);
    EXPECT_EQ(SlotOf(&V3Algo::ImuAlgoRun), 11);
    EXPECT_EQ(SlotOf(&V3Algo::fillOutputToFrame), 12);
    EXPECT_EQ(SlotOf(&V3Algo::GetPhase), 13);
    EXPECT_EQ(SlotOf(&V3AlgoDigital::EisAlgoRun), 10);
    EXPECT_EQ(SlotOf(&V3AlgoDigital::DigReduceSmooth), 11);
}

}  // namespace
