// The replay is a faithful caller: replaying a short log gives, frame by frame, the very results
// of a caller that drives the loaded library by hand with the same samples.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/LogFolder.h"
#include "tools/SampleDevice.h"
#include "tools/replay/ReplaySession.h"
#include "tools/replay/ResultWriter.h"

namespace {

const std::string kTuning = EIS_SOURCE_DIR "/tuning";

// The hand-driven caller: windows from GetTimeInterval, samples picked by a plain scan.
class DirectCaller {
  public:
    // Keeps a reference to the entry points, so their owner must outlive this object. The
    // allocator lambdas capture nothing, which lets them convert to plain C function pointers.
    DirectCaller(const EntryPoints& e) : m_e(e), m_device(kTuning) {
        m_allocator = qta_algo_mem_allocator_t{
            [](uint32_t size, const char*, int32_t) { return std::malloc(size); },
            [](void* p, const char*, int32_t) { std::free(p); }, nullptr};
    }
    // A null handle means there is no stream to end. Otherwise the stream is stopped before it is
    // destroyed, also when creation worked but the start failed.
    ~DirectCaller() {
        if (m_handle != nullptr) {
            m_e.stopAlgo(m_handle);
            m_e.destroyAlgo(m_handle);
        }
    }
    // Creates the algorithm, which fills in m_handle, and then starts it. The first code that is
    // not RC_Success is returned, so the caller can compare it with the replay's. The allocator is
    // a member because the library receives its address, which must not be that of a local.
    uint32_t Start() {
        EISTNRCreateParam create{};
        create.streamType = 1;
        create.allocator = &m_allocator;
        create.allocatorSize = sizeof(m_allocator);
        create.callerHandle = create.dynamicCropCallBackFunc = this;
        EISTNRCreateResult created{};
        uint32_t code =
            m_e.createAlgo(&m_handle, &create, sizeof(create), &created, sizeof(created));
        if (code != RC_Success) {
            return code;
        }
        // Has to equal the delay_frames value that WriteClip puts into device.csv, since the
        // replay takes its delay from there.
        EISTNRStartParam start = m_device.StartParam(/*delayFrames=*/4);
        EISTNRStartResult started{};
        return m_e.startAlgo(m_handle, &start, sizeof(start), &started, sizeof(started));
    }
    // Asks the library which time window it needs, gathers the gyro samples inside it, and only
    // then requests the warp. The constants repeat what WriteClip writes for a frame, so a change
    // to the clip must be made here too.
    uint32_t Frame(const LogFrame& f, const std::vector<LogGyroSample>& all,
                   CalculateWarpInfoResult& result) {
        GetTimeIntervalParam window{};
        // The log is in nanoseconds and the window request in microseconds: frame 1 at 1233333333
        // ns becomes 1233333.
        window.sofFrame = f.timestampNs / 1000;
        window.frameTime = 33333;
        window.exposureTime = 10000;
        // Microseconds here, but milliseconds in the warp request below: the clip's 20 ms readout
        // is 20000 in one and 20.0 in the other.
        window.rollingShutterTime = 20000;
        GetTimeIntervalResult windows{};
        uint32_t code =
            m_e.getTimeInterval(m_handle, &window, sizeof(window), &windows, sizeof(windows));
        if (code != RC_Success) {
            return code;
        }
        std::vector<GyroData> gyro;
        for (const LogGyroSample& s : all) {
            // Window bounds come back in microseconds and are scaled up to the samples'
            // nanoseconds, which loses no precision. Both ends are inclusive; dropping a sample at
            // a bound would make the input differ from the replay's.
            if (s.timestampNs >= windows.windows[0].window.start * 1000 &&
                s.timestampNs <= windows.windows[0].window.end * 1000) {
                GyroData d{};
                d.timeStamp = s.timestampNs;
                d.x = s.x;
                d.y = s.y;
                d.z = s.z;
                gyro.push_back(d);
            }
        }
        CalculateWarpInfoParam p{};
        p.index = f.index;
        p.timeStamp = f.timestampNs;
        p.frameRate = 30;
        p.exposureTime = 10000.0f;
        p.rollingShutterTime = 20.0f;
        p.baseCropRatio = 1.0f;
        p.cropInfo.sensor = CropRect{4000, 3000, 4000, 3000, 0, 0};
        p.cropInfo.isp = CropRect{1280, 720, 1280, 720, 0, 0};
        // The 1152x648 output is centred in 1280x720: (1280 - 1152) / 2 = 64 and (720 - 648) / 2 =
        // 36.
        p.cropInfo.eis = CropRect{1280, 720, 1152, 648, 64, 36};
        p.zoomInfo = ZoomInfoParam{1.0f, 10.0f, 1.0f, 1.0f};
        p.gyroPack.isValid = 1;
        // Points into the local vector, so the pack is valid only until this method returns.
        p.gyroPack.data = gyro.data();
        p.gyroPack.elementSize = sizeof(GyroData);
        p.gyroPack.dataArrayLen = gyro.size();
        p.gyroPack.timeLevel = 3;
        return m_e.calculateWarpInfo(m_handle, &p, sizeof(p), &result, sizeof(result));
    }

  private:
    const EntryPoints& m_e;
    SampleDevice m_device;
    qta_algo_mem_allocator_t m_allocator{};
    void* m_handle = nullptr;
};

// The library's log lines of the test, in a file of the log folder (the host log appends to the
// file named by EIS_LOG_FILE at every line).
std::string ErrorLines(const std::string& path) {
    // A file that cannot be opened gives an empty string, as does a log without error lines. The
    // rfind call with position 0 tests for the prefix "E/" without searching the rest of the line.
    std::ifstream in(path);
    std::string line, errors;
    while (std::getline(in, line)) {
        if (line.rfind("E/", 0) == 0) {
            errors += line + "\n";
        }
    }
    return errors;
}

// Runs two streams in the same loaded library, one through ReplaySession and one by hand, and
// steps them in lockstep. Both must see the same frames in the same order, as a call's result may
// depend on the frames before it.
TEST(Replay, GivesTheResultsOfDrivingTheLibraryDirectly) {
    LogFolder folder;
    folder.WriteClip(/*frames=*/24);
    const std::string logFile = folder.dir() + "/library.log";
    // Set before the library is opened, so that messages from loading and starting are caught as
    // well.
    setenv("EIS_LOG_FILE", logFile.c_str(), 1);
    SensorLog log;
    std::string error;
    ASSERT_TRUE(LoadSensorLog(folder.dir(), log, error)) << error;
    // Declared ahead of both callers so that it is destroyed after them; DirectCaller's destructor
    // still calls into the library.
    LoadedLibrary library;
    ASSERT_TRUE(library.Open(EIS_NOVAR_LIBRARY, error)) << error;

    ReplaySession replay(library.entry(), log.device, kTuning);
    DirectCaller direct(library.entry());
    std::string step;
    const uint32_t started = direct.Start();
    ASSERT_EQ(replay.Start(step), started) << step;
    ASSERT_EQ(started, RC_Success) << "the library does not start a stream: " << step;
    for (const LogFrame& frame : log.frames) {
        FrameOutcome outcome = replay.Step(frame, log);
        CalculateWarpInfoResult expected{};
        ASSERT_EQ(outcome.code, direct.Frame(frame, log.gyro, expected)) << frame.index;
        // Guards against two callers agreeing on nearly empty input. At one sample per 2 ms, the
        // 21 samples needed span at least 40 ms.
        EXPECT_GT(outcome.gyroCount, 20u);
        // A bytewise comparison allows no rounding tolerance and also covers fields that the
        // library leaves unwritten.
        EXPECT_EQ(std::memcmp(&outcome.result, &expected, sizeof(expected)), 0)
            << "frame " << frame.index << " result of frame " << expected.resultIndex;
    }
    // A well-formed stream of a well-described device gives the library nothing to complain
    // about (a gyro interval in the wrong unit, for one, switches the motion judgement off).
    unsetenv("EIS_LOG_FILE");
    EXPECT_EQ(ErrorLines(logFile), "");
}

TEST(ResultWriter, WritesEveryGridPointCornerAndMatrixValueAsReturned) {
    LogFolder folder;
    FrameOutcome outcome;
    outcome.frameIndex = 12;
    outcome.result.resultIndex = 2;
    for (int i = 0; i < kGridRows * kGridCols; ++i) {
        // Gives each point its own pair of values, so a swapped or skipped point shows. Quarters
        // and halves of this size are exact in a float, so the expected text needs no rounding:
        // point 944 is 944.25,-944.5.
        float point[2] = {i + 0.25f, -i - 0.5f};
        std::memcpy(&outcome.result.warpGrid.points[i], point, sizeof(point));
    }
    double corners[8] = {1.5, -2.5, 3.5, -4.5, 5.5, -6.5, 7.5, -8.5};
    std::memcpy(outcome.result.warpCornersDiffList, corners, sizeof(corners));
    {
        // The inner block destroys the writer before the files are read back; reading earlier
        // could miss rows still in a buffer.
        ResultWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(folder.dir(), error)) << error;
        writer.Write(/*call=*/5, outcome);
    }
    std::ifstream grids(folder.dir() + "/grids.csv");
    std::string header, row;
    ASSERT_TRUE(std::getline(grids, header) && std::getline(grids, row));
    // The row opens with the call number 5 and the result's index 2, not the frame index 12;
    // points 0 and 1 follow.
    EXPECT_EQ(row.rfind("5,2,0.25,-0.5,1.25,-1.5,", 0), 0u) << row.substr(0, 40);
    EXPECT_NE(row.find(",944.25,-944.5"), std::string::npos);
    std::ifstream results(folder.dir() + "/results.csv");
    ASSERT_TRUE(std::getline(results, header) && std::getline(results, row));
    EXPECT_NE(row.find(",1.5,-2.5,3.5,-4.5,5.5,-6.5,7.5,-8.5"), std::string::npos) << row;
}

}  // namespace
