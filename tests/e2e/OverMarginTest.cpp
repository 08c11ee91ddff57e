// A shake that outgrows the crop margin (a vehicle's, three to four times a walk's amplitudes),
// through the exported functions as a pipeline drives them: solves fail or reach their iteration
// limit (kind 2 solves the vehicle shake, but its in-between frames and hand-overs meet the
// margin), and still the output never jumps (no step more than 2 px beyond the captured image's
// own step at that frame) and never shows a point from outside the source.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/e2e/StreamMetrics.h"
#include "tests/e2e/SyntheticStream.h"
#include "tests/support/DumpWorkDir.h"

namespace {

constexpr int kFrames = 300;
constexpr int kDelay = 10;
constexpr double kMaxStepExcessPx = 2.0;
constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr const char* kRotOutSuffix = "_video_eisv3_rot_out.csv";

// A vehicle's shake over the hand's tremor: bounce and sway of 2 and 2.5 degrees at 3.5 and
// 2.6 Hz (about 1416 px per radian: well past the 96 x 54 px margin) and a slow roll.
HandMotion VehicleShake() {
    HandMotion motion;
    motion.panRateY = 0.0;
    motion.sways = {
        {1, 3.5, 2.0 * kDeg, 0.4}, {0, 2.6, 2.5 * kDeg, 1.3}, {2, 0.95, 0.35 * kDeg, 2.2}};
    return motion;
}

// A running gait over the hand's tremor: three times a walk's bounce (1.9 Hz), sway and roll
// (0.95 Hz).
HandMotion RunningShake() {
    HandMotion motion;
    motion.panRateY = 0.0;
    motion.sways = {
        {1, 1.9, 2.1 * kDeg, 0.4}, {0, 0.95, 1.35 * kDeg, 1.3}, {2, 0.95, 1.05 * kDeg, 2.2}};
    return motion;
}

// Path weights of every PathSmooth3D entry, stronger than the sample's: a smoother that reaches
// for the margin under this shake. Set here so the test does not follow the sample tuning.
std::vector<std::pair<std::string, std::string>> StrongPathWeights() {
    std::vector<std::pair<std::string, std::string>> items;
    for (const char* axis : {"X", "Y", "Z"}) {
        const std::string a(axis);
        items.push_back({"wQr" + a + "3D", "1.0"});
        items.push_back({"wQ1" + a + "3D", "40.0"});
        items.push_back({"wQ2" + a + "3D", "400.0"});
        items.push_back({"wQ3" + a + "3D", "1000.0"});
    }
    return items;
}

// The debug path dump switched on through the property file a device would read.
class PathDumpProperties {
  public:
    // One file per process: ctest runs the tests of this program side by side.
    PathDumpProperties()
        : m_path(::testing::TempDir() + "/over_margin_" + std::to_string(getpid()) +
                 "_properties.txt") {
        std::ofstream(m_path) << "vendor.eisNovar.dumpAlgo_dump_open=1\n";
        setenv("EIS_PROPERTIES", m_path.c_str(), 1);
    }
    ~PathDumpProperties() {
        unsetenv("EIS_PROPERTIES");
        std::remove(m_path.c_str());
    }

  private:
    std::string m_path;
};

// Solve statuses of the path dump's rows (the eighth value of each row after the header).
std::vector<int> DumpedStatuses(const DumpWorkDir& dir) {
    std::vector<int> statuses;
    for (const std::string& file : dir.Files()) {
        if (file.size() < std::string(kRotOutSuffix).size() ||
            file.compare(file.size() - std::string(kRotOutSuffix).size(), std::string::npos,
                         kRotOutSuffix) != 0) {
            continue;
        }
        for (const std::string& line : dir.Lines(file)) {
            std::stringstream row(line);
            std::string value;
            for (int k = 0; k < 8 && std::getline(row, value, ','); ++k) {
            }
            if (!value.empty() &&
                (std::isdigit(static_cast<unsigned char>(value[0])) != 0 || value[0] == '-')) {
                statuses.push_back(std::atoi(value.c_str()));
            }
        }
    }
    return statuses;
}

// A solve the path cannot take as it stands: failed, inaccurately infeasible or stopped at the
// iteration limit.
bool Unsolved(int status) {
    return status != 1 && status != 2;
}

struct OverMarginCase {
    int32_t algoType;
    HandMotion (*motion)();
    // Largest output step beyond the captured one.
    double maxStepExcessPx;
    // param_pq.xml marginRelaxStart; null keeps the sample's (1: never relaxes).
    const char* marginRelaxStart = nullptr;
    // Whether the clip makes solves fail or reach their limit; otherwise every solve succeeds
    // and only the margin binds.
    bool failsSolves = true;
};

// Relaxing from 80 % margin use: the path follows the camera a little before the margin stops
// it, so no output step comes near the captured one's (1.6 px beyond it without).
constexpr double kRelaxedStepExcessPx = 1.0;

void PrintTo(const OverMarginCase& c, std::ostream* out) {
    *out << "kind " << c.algoType << (c.motion == VehicleShake ? ", vehicle" : ", running")
         << (c.marginRelaxStart != nullptr ? std::string(", relaxed from ") + c.marginRelaxStart
                                           : std::string());
}

class OverMarginStream : public ::testing::TestWithParam<OverMarginCase> {};

TEST_P(OverMarginStream, SolvesFailYetTheOutputNeitherJumpsNorShowsABorder) {
    const OverMarginCase& c = GetParam();
    StreamSetup setup;
    setup.algoType = c.algoType;
    setup.delayFrames = kDelay;
    setup.motion = c.motion();
    setup.pqItems = StrongPathWeights();
    if (c.marginRelaxStart != nullptr) {
        setup.pqItems.push_back({"marginRelaxStart", c.marginRelaxStart});
    }
    PathDumpProperties properties;
    DumpWorkDir dumps;
    SyntheticStream stream(setup);
    ASSERT_EQ(stream.Create(), RC_Success);
    ASSERT_EQ(stream.Start(), RC_Success);
    StreamRecorder recorder(setup.motion);
    for (int k = 0; k < kFrames; ++k) {
        CalculateWarpInfoResult result{};
        ASSERT_EQ(stream.Step(result), RC_Success) << "frame " << k;
        recorder.Add(result);
    }
    ASSERT_EQ(stream.Stop(), RC_Success);
    const std::vector<int> statuses = DumpedStatuses(dumps);
    int unsolved = 0;
    for (int status : statuses) {
        unsolved += Unsolved(status) ? 1 : 0;
    }
    const StreamFigures f = recorder.Figures();
    std::printf(
        "kind %d: %d of %zu dumped frames after an unsolved run; largest step %.2f px beyond the "
        "captured one (result %d); largest correction %.1f px; %d frames read outside the "
        "source\n",
        c.algoType, unsolved, statuses.size(), f.stepExcessPx, f.stepExcessFrame, f.maxCorrectionPx,
        f.framesReadingOutside);
    EXPECT_EQ(f.framesMeasured, kFrames - kDelay);
    if (c.failsSolves) {
        EXPECT_GT(unsolved, 0) << "the clip no longer drives the solves past the margin";
    }
    EXPECT_LE(f.stepExcessPx, c.maxStepExcessPx) << "result " << f.stepExcessFrame;
    EXPECT_EQ(f.framesReadingOutside, 0);
    EXPECT_EQ(f.framesOutsideSource, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OverMarginStream,
    ::testing::Values(OverMarginCase{1, VehicleShake, kMaxStepExcessPx},
                      OverMarginCase{2, RunningShake, kMaxStepExcessPx},
                      // Kind 2 solves this shake, with its window slots two frames apart, but
                      // the frames between them and its hand-overs meet the margin.
                      OverMarginCase{2, VehicleShake, kMaxStepExcessPx, nullptr, false},
                      // Kind 1's step limit where the margin binds, on the running gait.
                      OverMarginCase{1, RunningShake, kMaxStepExcessPx},
                      OverMarginCase{3, VehicleShake, kMaxStepExcessPx},
                      OverMarginCase{1, VehicleShake, kRelaxedStepExcessPx, "0.8"}),
    [](const auto& info) {
        // The running gait is kind 2's plain case (its solves fail there); other kinds name it.
        const bool namesRunning = info.param.motion == RunningShake && info.param.algoType != 2;
        return "kind" + std::to_string(info.param.algoType) + (namesRunning ? "_running" : "") +
               (info.param.failsSolves ? "" : "_solved") +
               (info.param.marginRelaxStart != nullptr ? "_relaxed" : "");
    });

}  // namespace
