/*
 * Works out how one path entry responds to motion of given frequencies: a gain per axis and
 * frequency, and one low-frequency delay. KindsOf lists the kinds an entry applies to, and
 * ResponseOf takes one of them, describes the run in a shape and hands ResponseAt and
 * LowFrequencyDelay a maker of solvers.
 */
#include "tools/response/EntryResponse.h"

#include <memory>

#include "tools/response/PathSolvers.h"

namespace Response {

const std::vector<double>& ReportFrequencies() {
    static const std::vector<double> frequencies = {0.1, 0.2, 0.3, 0.5, 0.7, 1.0,  1.5,
                                                    2.0, 3.0, 4.0, 5.0, 7.0, 10.0, 15.0};
    return frequencies;
}

// An algoType of -1 stands for several kinds, 1 and 2, except in PathSmooth5D, where it means 3.
// An empty result means the entry applies to no kind.
std::vector<int32_t> KindsOf(const PathEntry& entry) {
    if (entry.section == "PathSmooth5D") {
        return entry.algoType == 3 || entry.algoType == -1 ? std::vector<int32_t>{3}
                                                           : std::vector<int32_t>{};
    }
    switch (entry.algoType) {
        case -1:
            return {1, 2};
        case 1:
        case 2:
        case 3:
            return {entry.algoType};
        default:
            return {};
    }
}

KindResponse ResponseOf(const PathEntry& entry, int32_t kind, const AlgoDelayConfig& plan,
                        double fps, const std::vector<double>& frequencies) {
    KindResponse out;
    out.kind = kind;
    out.shape.plan = plan.FrameProcess();
    out.shape.slotFrames = kind == 2 ? 2 : 1;
    out.shape.fps = fps;
    out.shape.delayNum = plan.delayNum;
    int32_t* unsolved = &out.unsolvedRuns;
    const bool feature = entry.section == "PathSmooth5D";
    // Captures out by reference and passes on a pointer to its counter, so neither the maker nor
    // its solvers may be used after this function returns.
    const SolveMaker make = [&entry, &out, unsolved, feature]() -> WindowSolve {
        if (feature) {
            auto solve =
                std::make_shared<FeaturePathSolve>(entry.axes[0], out.shape.plan, unsolved);
            // Copies of the closure share one solver; each call of make builds a new one.
            return [solve](const auto& raw, int32_t run) { return (*solve)(raw, run); };
        }
        auto solve = std::make_shared<GyroPathSolve>(entry.axes, out.shape.plan, unsolved);
        return [solve](const auto& raw, int32_t run) { return (*solve)(raw, run); };
    };
    // Indexed by axis, then frequency: gain[1][0] is the second axis at frequencies[0].
    out.gain.assign(static_cast<size_t>(entry.axisCount), {});
    for (double hz : frequencies) {
        const std::vector<AxisResponse> r = ResponseAt(hz, entry.axisCount, out.shape, make);
        for (int32_t axis = 0; axis < entry.axisCount; ++axis) {
            out.gain[axis].push_back(r[axis].gain);
        }
    }
    out.delaySeconds = LowFrequencyDelay(entry.axisCount, out.shape, make);
    return out;
}

}  // namespace Response
