// Debug CSV dumps of whole streams through the exported functions: both dump switches on for
// 20 frames write the thirteen files once headed with the expected rows; a second stream with the
// same prefix appends its own header; a missing dump directory changes nothing but the error lines.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "common/base/Switches.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/e2e/SyntheticStream.h"
#include "tests/support/DumpWorkDir.h"

namespace {

namespace seams = eis::platform::testing;

constexpr int kFrames = 20;
constexpr int kDelay = 10;
// Recording with rolling-shutter correction: three frames per solve, the stabilisation matrix
// dumped. The path dump's frame lags the newest by delayNum - calStep.
constexpr int32_t kStreamType = 3;
constexpr int kCalStep = 3;
constexpr int kGridPoints = 27 * 35;
// Feature pairs are taken only from frames exposed at least the tuning's expoThreshDisReduce.
constexpr int32_t kLongExposureUs = 80000;
constexpr int kPointsPerFrame = 5;

// Samples the streams hand over, summed over all frames.
struct SentSamples {
    size_t gyro = 0;
    size_t ois = 0;
    size_t featurePoints = 0;
};

SatMatrix IdentityAlignment() {
    SatMatrix m{};
    m.T[0] = m.T[4] = m.T[8] = 1.0f;
    return m;
}

// The same few points in both images of every frame.
FeatureFrame StillFeatures() {
    FeatureFrame f{};
    f.pointCount = kPointsPerFrame;
    for (int k = 0; k < kPointsPerFrame; ++k) {
        f.coordA[k] = f.coordC[k] = 300.0f + 200.0f * k;
        f.coordB[k] = f.coordD[k] = 200.0f + 100.0f * k;
    }
    return f;
}

// OIS, FOVC and spatial alignment on, one identity alignment matrix and (used by kind 3) one
// feature frame per request, long exposures.
StreamSetup DumpedStream(int32_t algoType, SentSamples& sent) {
    static const SatMatrix kIdentity = IdentityAlignment();
    static const FeatureFrame kFeatures = StillFeatures();
    StreamSetup setup;
    setup.algoType = algoType;
    setup.oisFlag = 1;
    setup.streamType = kStreamType;
    setup.delayFrames = kDelay;
    setup.exposureUs = kLongExposureUs;
    setup.algoEdits = {{"<fovcFlag>0</fovcFlag>", "<fovcFlag>1</fovcFlag>"},
                       {"<satFlag>0</satFlag>", "<satFlag>1</satFlag>"}};
    setup.amendRequest = [&sent](CalculateWarpInfoParam& request) {
        request.satDataPack.isValid = 1;
        request.satDataPack.timeStamp = request.timeStamp;
        request.satDataPack.data = &kIdentity;
        request.satDataPack.elementSize = sizeof(SatMatrix);
        request.satDataPack.dataArrayLen = 1;
        request.satDataPack.timeLevel = 3;
        request.featurePack.frames = &kFeatures;
        request.featurePack.frameCount = 1;
        sent.gyro += request.gyroPack.dataArrayLen;
        sent.ois += request.oisPack.dataArrayLen;
        sent.featurePoints += kPointsPerFrame;
    };
    return setup;
}

// Data rows each file of one stream gets (the suffix after "<prefix>_video_eisv3_").
std::map<std::string, size_t> ExpectedRows(const SentSamples& sent) {
    const size_t frames = kFrames;
    return {
        {"gyro.csv", sent.gyro},
        {"ois.csv", sent.ois},
        {"ois_calibration.csv", sent.ois},
        {"feature.csv", sent.featurePoints},
        {"sat.csv", frames},
        {"fovc.csv", frames},
        {"frame.csv", frames},
        {"frame_calibration.csv", frames},
        {"ois_center.csv", frames},
        // Every call dumps the grid of its output frame (frame 0 while the delay line fills),
        // once it has one: the first solve, at frame delayNum - calStep, warps frame 0.
        {"grid.csv", (frames - (kDelay - kCalStep)) * kGridPoints},
        // From the first frame out of the delay line on.
        {"stabMatrix.csv", frames - kDelay},
        // From frame delayNum - calStep on, one row per frame handed over.
        {"rot_out.csv", frames - (kDelay - kCalStep)},
        {"feature_out.csv", frames - (kDelay - kCalStep)},
    };
}

// The rows of each dump file by suffix, and how many of its lines are the header.
struct FileCount {
    size_t headers = 0;
    size_t rows = 0;
};

std::map<std::string, FileCount> CountFiles(const DumpWorkDir& dir, std::string& prefix) {
    std::map<std::string, FileCount> counts;
    const std::string marker = "_video_eisv3_";
    for (const std::string& name : dir.Files()) {
        const size_t at = name.find(marker);
        if (at == std::string::npos) {
            ADD_FAILURE() << name;
            continue;
        }
        prefix = name.substr(0, at);
        const std::vector<std::string> lines = dir.Lines(name);
        FileCount& count = counts[name.substr(at + marker.size())];
        for (const std::string& line : lines) {
            // Headers are the only lines that start with a letter.
            if (!line.empty() && std::isalpha(static_cast<unsigned char>(line[0]))) {
                ++count.headers;
            } else {
                ++count.rows;
            }
        }
    }
    return counts;
}

void RunFrames(SyntheticStream& stream) {
    for (int k = 0; k < kFrames; ++k) {
        CalculateWarpInfoResult result{};
        ASSERT_EQ(stream.Step(result), RC_Success) << "frame " << k;
    }
    ASSERT_EQ(stream.Stop(), RC_Success);
}

// The dump prefix carries the second the stream started: wait for a fresh second so that two
// streams started one after the other share it.
void AwaitFreshSecond() {
    const std::time_t now = std::time(nullptr);
    while (std::time(nullptr) == now) {
    }
}

class DumpStream : public ::testing::Test {
  protected:
    void SetUp() override {
        seams::SetProperty(kDumpDataProperty, "1");
        seams::SetProperty(kDumpAlgoProperty, "1");
    }
    void TearDown() override { seams::ClearAllProperties(); }
};

TEST_F(DumpStream, WritesEveryFileOnceHeadedAndASecondStreamAppendsItsOwnHeader) {
    DumpWorkDir dir;
    SentSamples firstSent;
    SentSamples secondSent;
    SyntheticStream first(DumpedStream(3, firstSent));
    SyntheticStream second(DumpedStream(3, secondSent));
    AwaitFreshSecond();
    ASSERT_EQ(first.Create(), RC_Success);
    ASSERT_EQ(first.Start(), RC_Success);
    ASSERT_EQ(second.Create(), RC_Success);
    ASSERT_EQ(second.Start(), RC_Success);

    RunFrames(first);
    std::string prefix;
    std::map<std::string, FileCount> counts = CountFiles(dir, prefix);
    EXPECT_EQ(prefix.rfind("d10_s3_", 0), 0u) << prefix;  // delayNum, stream type, start time
    const std::map<std::string, size_t> expected = ExpectedRows(firstSent);
    ASSERT_EQ(counts.size(), 13u);
    ASSERT_EQ(expected.size(), 13u);
    for (const auto& [suffix, rows] : expected) {
        EXPECT_EQ(counts[suffix].headers, 1u) << suffix;
        EXPECT_EQ(counts[suffix].rows, rows) << suffix;
    }

    RunFrames(second);
    std::string secondPrefix;
    counts = CountFiles(dir, secondPrefix);
    EXPECT_EQ(secondPrefix, prefix);
    ASSERT_EQ(counts.size(), expected.size());
    const std::map<std::string, size_t> secondExpected = ExpectedRows(secondSent);
    for (const auto& [suffix, rows] : expected) {
        EXPECT_EQ(counts[suffix].headers, 2u) << suffix;
        EXPECT_EQ(counts[suffix].rows, rows + secondExpected.at(suffix)) << suffix;
    }
}

// Kind 2 solves on the caller's thread, so two streams give the same warps bit for bit.
TEST_F(DumpStream, MissingDirectoryLogsEveryCallAndStabilisationGoesOn) {
    std::vector<CalculateWarpInfoResult> withoutDumps;
    {
        seams::ClearAllProperties();
        SentSamples sent;
        SyntheticStream stream(DumpedStream(2, sent));
        ASSERT_EQ(stream.Create(), RC_Success);
        ASSERT_EQ(stream.Start(), RC_Success);
        for (int k = 0; k < kFrames; ++k) {
            withoutDumps.emplace_back();
            ASSERT_EQ(stream.Step(withoutDumps.back()), RC_Success);
        }
    }
    SetUp();
    DumpWorkDir dir(/*withDumpDirectory=*/false);
    seams::LogCapture log;
    SentSamples sent;
    SyntheticStream stream(DumpedStream(2, sent));
    ASSERT_EQ(stream.Create(), RC_Success);
    ASSERT_EQ(stream.Start(), RC_Success);
    for (int k = 0; k < kFrames; ++k) {
        CalculateWarpInfoResult result{};
        ASSERT_EQ(stream.Step(result), RC_Success) << "frame " << k;
        EXPECT_EQ(std::memcmp(&result, &withoutDumps[k], sizeof(result)), 0) << "frame " << k;
    }
    std::map<std::string, size_t> failedOpens;
    for (const std::string& line : log.Named(eis::platform::kLogError)) {
        const size_t open = line.find("] Error: ./data/vendor/camera/");
        ASSERT_NE(open, std::string::npos) << line;
        ASSERT_NE(line.find(" open failed!\n"), std::string::npos) << line;
        ++failedOpens[line.substr(1, open - 1)];
    }
    // Each call fails on its first file; the second file of a routine is never tried.
    EXPECT_EQ(failedOpens["save_gyro_data"], sent.gyro);
    EXPECT_EQ(failedOpens["save_ois_data"], sent.ois);
    EXPECT_EQ(failedOpens["save_frame_data"], static_cast<size_t>(kFrames));
    EXPECT_EQ(failedOpens["save_grid_data"], static_cast<size_t>(kFrames));
    EXPECT_EQ(failedOpens["saveStabMatrix"], static_cast<size_t>(kFrames - kDelay));
    EXPECT_TRUE(dir.Files().empty());
}

}  // namespace
