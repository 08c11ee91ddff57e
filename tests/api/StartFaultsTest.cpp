// StartAlgo under faults of its surroundings: every fallible allocation refused in turn, a tuning
// file that goes away once the stream runs, a distortion table that is cut short or is no file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "api/EISTNRHandle.h"
#include "common/base/AllocationSeam.h"
#include "common/base/RetCode.h"
#include "eis_novar.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/e2e/PipelineCaller.h"
#include "tools/SampleDevice.h"

namespace {

namespace seams = eis::platform::testing;
using eis::platform::kLogError;

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += "\n  " + line;
    }
    return all;
}

// The error lines of a failed start apart from the step lines StartAlgo adds after a step that
// already wrote its own: "EIShandle::initialize error! return " after the core's initialisation,
// "Fail to create thread pool" after the pool's, and the allocator's "malloc failed!" under the
// pool's own line.
std::vector<std::string> OwnFailureLines(const std::vector<std::string>& errors) {
    std::vector<std::string> own;
    for (const std::string& line : errors) {
        if (line.rfind("EIShandle::initialize error! return", 0) != 0 &&
            line != "Fail to create thread pool" && line != "malloc failed!") {
            own.push_back(line);
        }
    }
    return own;
}

// A created handle of a recording stream, destroyed when the object goes.
class Handle {
  public:
    Handle() {
        EISTNRCreateParam param = PipelineCreateParam(1);
        EISTNRCreateResult result{};
        created = CreateAlgo(&handle, &param, sizeof(param), &result, sizeof(result));
    }
    ~Handle() {
        if (handle != nullptr) {
            DestroyAlgo(handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    uint32_t Start(const SampleDevice& device) {
        EISTNRStartParam param = device.StartParam(10);
        EISTNRStartResult result{};
        return StartAlgo(handle, &param, sizeof(param), &result, sizeof(result));
    }
    uint32_t Frame(int32_t index) {
        CalculateWarpInfoParam request =
            PipelineRequest(index, int64_t{1000000} + index * kFramePeriodUs);
        CalculateWarpInfoResult result{};
        return CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result));
    }
    // Destroys now; the code of DestroyAlgo.
    uint32_t Destroy() {
        const uint32_t code = DestroyAlgo(handle);
        handle = nullptr;
        return code;
    }
    const EISTNRHandle& Target() const { return *static_cast<const EISTNRHandle*>(handle); }

    void* handle = nullptr;
    uint32_t created = 1;
};

// A directory of this process holding a copy of the sample tuning, `algoEdits` applied to its
// param_algo.xml.
std::string TuningCopy(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& algoEdits = {}) {
    const std::string dir =
        ::testing::TempDir() + "/start_faults_" + std::to_string(getpid()) + "_" + name;
    mkdir(dir.c_str(), 0700);
    WriteAlgoVariant(dir + "/param_algo.xml", algoEdits);
    for (const char* file : {"/param_pq.xml", "/calibration.txt"}) {
        std::ifstream from(std::string(EIS_SOURCE_DIR "/tuning") + file, std::ios::binary);
        std::ofstream(dir + file, std::ios::binary) << from.rdbuf();
    }
    return dir;
}

// How many fallible allocations one clean start of `device` makes.
int32_t AllocationsOfAStart(const SampleDevice& device) {
    Handle stream;
    eis::testing::ArmAllocationFailure(0);
    const uint32_t code = stream.Start(device);
    const int32_t counted = eis::testing::DisarmAllocationFailure();
    EXPECT_EQ(code, RC_Success);
    return counted;
}

class RefusedAllocation : public ::testing::TestWithParam<int32_t> {};

// Kinds 1, 2 and 3 allocate different algorithms; LDC on adds its processor.
TEST_P(RefusedAllocation, EachFailsTheStartWithOneLineAndLeavesTheHandleDestroyable) {
    const int32_t kind = GetParam();
    const std::string dir =
        TuningCopy("alloc" + std::to_string(kind),
                   {{"<algoType>1</algoType>", "<algoType>" + std::to_string(kind) + "</algoType>"},
                    {"<ldcFlag>0</ldcFlag>", "<ldcFlag>1</ldcFlag>"}});
    const SampleDevice device(dir);
    const int32_t total = AllocationsOfAStart(device);
    ASSERT_GT(total, 0);
    std::printf("kind %d: %d fallible allocations in a start\n", kind, total);
    for (int32_t k = 1; k <= total; ++k) {
        Handle stream;
        ASSERT_EQ(stream.created, RC_Success);
        seams::LogCapture capture;
        eis::testing::ArmAllocationFailure(k);
        const uint32_t code = stream.Start(device);
        eis::testing::DisarmAllocationFailure();
        const std::vector<std::string> lines = OwnFailureLines(capture.Texts(kLogError));
        EXPECT_NE(code, RC_Success) << "allocation " << k << " of " << total;
        EXPECT_EQ(lines.size(), 1u)
            << "allocation " << k << " of " << total << Joined(capture.Texts(kLogError));
        EXPECT_FALSE(stream.Target().stream.IsStarted()) << k;
        EXPECT_FALSE(stream.Target().stream.core) << k;
        EXPECT_EQ(stream.Destroy(), RC_Success) << k;
    }
    Handle fresh;
    EXPECT_EQ(fresh.Start(device), RC_Success);
    EXPECT_EQ(fresh.Frame(0), RC_Success);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedAllocation, ::testing::Values(1, 2, 3));

TEST(VanishedTuning, FramesRunOnWhatTheStartReadAndARestartFailsWithOneLine) {
    const std::string dir = TuningCopy("vanished");
    const SampleDevice device(dir);
    Handle stream;
    ASSERT_EQ(stream.Start(device), RC_Success);
    ASSERT_EQ(std::remove((dir + "/param_algo.xml").c_str()), 0);
    ASSERT_EQ(std::remove((dir + "/param_pq.xml").c_str()), 0);
    {
        seams::LogCapture capture;
        for (int32_t i = 0; i < 30; ++i) {
            EXPECT_EQ(stream.Frame(i), RC_Success) << i;
        }
        EXPECT_EQ(capture.Texts(kLogError).size(), 0u) << Joined(capture.Texts(kLogError));
    }
    EXPECT_EQ(StopAlgo(stream.handle), RC_Success);
    seams::LogCapture capture;
    EXPECT_NE(stream.Start(device), RC_Success);
    EXPECT_EQ(capture.Texts(kLogError).size(), 1u) << Joined(capture.Texts(kLogError));
    EXPECT_EQ(stream.Destroy(), RC_Success);
}

struct TableCase {
    const char* name;
    int32_t ldcFlag;  // 1 text table, 2 raw table
    void (*spoil)(const std::string& path);
    size_t warnings;    // "calibrationTable open failed" lines of the start
    const char* error;  // the one error line, or null for none
};

void Intact(const std::string&) {}
void CutInHalf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
}
void Empty(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc);
}
void DirectoryInstead(const std::string& path) {
    std::remove(path.c_str());
    mkdir(path.c_str(), 0700);
}

class SpoiltTable : public ::testing::TestWithParam<TableCase> {};

// The table is read while the stream starts. A table that cannot be used is a missing table: the
// stream starts and runs without distortion correction, with one warning, or one error line for a
// raw table cut short.
TEST_P(SpoiltTable, IsAMissingTableAndTheStreamRunsWithoutIt) {
    const TableCase& c = GetParam();
    const std::string flag = std::to_string(c.ldcFlag);
    const std::string dir =
        TuningCopy(std::string("table_") + c.name,
                   {{"<ldcFlag>0</ldcFlag>", "<ldcFlag>" + flag + "</ldcFlag>"}});
    c.spoil(dir + "/calibration.txt");
    const SampleDevice device(dir);
    Handle stream;
    seams::LogCapture capture;
    ASSERT_EQ(stream.Start(device), RC_Success);
    for (int32_t i = 0; i < 30; ++i) {
        EXPECT_EQ(stream.Frame(i), RC_Success) << i;
    }
    const std::vector<std::string> errors = capture.Texts(kLogError);
    if (c.error == nullptr) {
        EXPECT_TRUE(errors.empty()) << Joined(errors);
    } else {
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
    size_t missing = 0;
    for (const std::string& line : capture.Texts(eis::platform::kLogWarn)) {
        missing += line.find("calibrationTable open failed! Fail path " + dir) != std::string::npos;
    }
    EXPECT_EQ(missing, c.warnings);
    EXPECT_EQ(stream.Destroy(), RC_Success);
}

// An empty text file is a loaded, empty table (the loader's rule), so it warns of nothing.
INSTANTIATE_TEST_SUITE_P(
    Tables, SpoiltTable,
    ::testing::Values(TableCase{"intact", 1, Intact, 0, nullptr},
                      TableCase{"cut_in_half", 1, CutInHalf, 1, nullptr},
                      TableCase{"empty", 1, Empty, 0, nullptr},
                      TableCase{"directory", 1, DirectoryInstead, 1, nullptr},
                      TableCase{"raw_cut_short", 2, CutInHalf, 0, "fread length error!"},
                      TableCase{"raw_directory", 2, DirectoryInstead, 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
