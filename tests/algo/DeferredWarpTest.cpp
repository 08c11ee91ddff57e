// Kinds 1 and 2 leave the warp of every frame a run writes until no later run rewrites the frame
// (the next run computes it) or its grid is read: no frame's warp is computed twice, reading the
// output frame computes its warp at most once, and the grids read are bit for bit those of the
// same stream warping every written frame at once, with the frame flags that change what a warp
// reads (rolling-shutter rows and the uncorrected path, the face factor, both OIS forms).
#include <gtest/gtest.h>

#include <cstdint>

#include "algo/V3Algo.h"
#include "tests/algo/AlgoRing.h"
#include "tests/algo/AlgoStream.h"
#include "tests/algo/HandheldScene.h"

namespace {

constexpr int32_t kFrames = 120;
// Panning frames counted into each frame with the face switch: the face factor is active.
constexpr int32_t kPanningFaceFrames = 10;

struct FrameFlags {
    const char* name;
    int32_t ersFlag;
    int32_t disFlag;
    int32_t oisFlag;
    int32_t faceSwitch;
};

void ExpectSameGrid(const WarpResult& deferred, const WarpResult& eager) {
    EXPECT_EQ(deferred.valid, eager.valid);
    EXPECT_EQ(deferred.warpX, eager.warpX);
    EXPECT_EQ(deferred.warpY, eager.warpY);
    EXPECT_EQ(deferred.diffX, eager.diffX);
    EXPECT_EQ(deferred.diffY, eager.diffY);
    EXPECT_EQ(deferred.stabMatrix, eager.stabMatrix);
    EXPECT_EQ(deferred.centerMatrix, eager.centerMatrix);
}

// One scene and its ring per stream, the frame flags set after each assembly.
struct FlaggedStream {
    FlaggedStream(int32_t kind, const FrameFlags& flags) : stream(kind, PlanD10()), flags(flags) {}
    void Step(int32_t k) {
        scene.AssembleFrame(stream.ring, k);
        frameInfo& frame = stream.ring.At(k);
        frame.ersFlag = flags.ersFlag;
        frame.disFlag = flags.disFlag;
        frame.oisFlag = flags.oisFlag;
        frame.m_frameStruct.faceSwitch = flags.faceSwitch;
        if (flags.faceSwitch == 1) {
            frame.m_faceInfo->faceCount = kPanningFaceFrames;
        }
        stream.Run(k);
    }
    HandheldScene scene;
    AlgoStream stream;
    FrameFlags flags;
};

TEST(DeferredWarp, RunsComputeNoWarpAndTheGridsReadAreTheEagerOnes) {
    const FrameFlags cases[] = {
        {"plain", 0, 0, 0, 0},
        {"rolling shutter, both paths, face factor, OIS as rotation", 1, 1, 1, 1},
        {"rolling shutter, OIS as shift", 1, 0, 2, 0},
    };
    for (int32_t kind : {1, 2}) {
        for (const FrameFlags& flags : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << flags.name);
            FlaggedStream deferred(kind, flags);
            FlaggedStream eager(kind, flags);
            eager.stream.algorithm->KeepWarpsEager();
            const int32_t delay = PlanD10().delayNum;
            uint64_t eagerWarps = 0;
            uint64_t deferredWarps = 0;
            bool faceActive = false;
            for (int32_t k = 0; k < kFrames; ++k) {
                const uint64_t before = frameInfo::WarpsComputed();
                deferred.Step(k);
                const uint64_t runWarps = frameInfo::WarpsComputed() - before;
                deferredWarps += runWarps;
                // The frames the run before wrote and this run does not.
                EXPECT_LE(runWarps, static_cast<uint64_t>(2 * PlanD10().calStep)) << "frame " << k;
                const uint64_t beforeEager = frameInfo::WarpsComputed();
                eager.Step(k);
                eagerWarps += frameInfo::WarpsComputed() - beforeEager;
                if (k < delay) {
                    continue;
                }
                const uint64_t beforeOutput = frameInfo::WarpsComputed();
                const frameInfo& out = deferred.stream.ring.Observed(k - delay);
                deferredWarps += frameInfo::WarpsComputed() - beforeOutput;
                EXPECT_LE(frameInfo::WarpsComputed() - beforeOutput, 1u) << "frame " << k;
                EXPECT_FALSE(out.WarpPending());
                // A second read computes nothing more.
                const uint64_t afterOutput = frameInfo::WarpsComputed();
                deferred.stream.ring.Observed(k - delay);
                EXPECT_EQ(frameInfo::WarpsComputed(), afterOutput);
                const frameInfo& want = eager.stream.ring.Observed(k - delay);
                ASSERT_FALSE(want.m_warpResult.warpX.empty()) << "frame " << k;
                ExpectSameGrid(out.m_warpResult, want.m_warpResult);
                ExpectSameGrid(out.m_warpResultNoErs, want.m_warpResultNoErs);
                faceActive = faceActive || out.m_faceInfo->faceRsFactorX != 1.0f;
            }
            // Every frame read was written by a run, and none is warped twice (the frames not
            // read yet may be warped already); the eager stream warps most of them again and
            // again.
            EXPECT_GE(deferredWarps, static_cast<uint64_t>(kFrames - delay));
            EXPECT_LE(deferredWarps, static_cast<uint64_t>(kFrames));
            EXPECT_GT(eagerWarps, 2 * deferredWarps);
            // Every warp scales the gyro rows by the face factor (1 while it is off, which still
            // rounds them), so the case shows whether the deferred warps kept their number. Kind
            // 2 updates the face count of a frame several times a run and counts it down before
            // the output; kind 1 keeps it active.
            if (flags.faceSwitch == 1 && kind == 1) {
                EXPECT_TRUE(faceActive) << "the face factor must have moved the gyro rows";
            }
        }
    }
}

}  // namespace
