// Shared helpers of the configuration tests: a recording allocator, file locations, scratch
// files and the debug-line switch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/base/Switches.h"
#include "eis_novar.h"

namespace config_test {

// Allocator entries that record every call; Refuse makes the next allocations fail.
struct AllocatorLog {
    int allocations = 0;
    int frees = 0;
    int badTags = 0;
    uint32_t lastSize = 0;
    bool refuse = false;
};

inline AllocatorLog& Log() {
    static AllocatorLog log;
    return log;
}

inline void* RecordingAlloc(uint32_t size, const char* tag, int32_t reserved) {
    AllocatorLog& log = Log();
    log.badTags += (std::string(tag) != "VideoStabGPU" || reserved != 0) ? 1 : 0;
    log.lastSize = size;
    if (log.refuse) {
        return nullptr;
    }
    ++log.allocations;
    return std::malloc(size);
}

inline void RecordingFree(void* buffer, const char* tag, int32_t reserved) {
    AllocatorLog& log = Log();
    log.badTags += (std::string(tag) != "VideoStabGPU" || reserved != 0) ? 1 : 0;
    ++log.frees;
    std::free(buffer);
}

// A fresh recording allocator; every test that uses it starts from zero counts.
inline qta_algo_mem_allocator_t RecordingAllocator() {
    Log() = AllocatorLog{};
    return qta_algo_mem_allocator_t{&RecordingAlloc, &RecordingFree, nullptr};
}

inline std::string FixturePath(const std::string& name) {
    return std::string(EIS_TEST_DATA_DIR) + "/config/" + name;
}

inline std::string TuningPath(const std::string& name) {
    return std::string(EIS_SOURCE_DIR) + "/tuning/" + name;
}

// A scratch directory removed with everything in it at the end of the test.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "eis_config_XXXXXX").string();
        m_path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

  private:
    std::string m_path;
};

// Debug lines (and the records' Print) are written while this is alive.
class WorkflowLines {
  public:
    WorkflowLines() { g_apiSwitch.workflowOpen.store(true); }
    ~WorkflowLines() { g_apiSwitch.workflowOpen.store(false); }
    WorkflowLines(const WorkflowLines&) = delete;
    WorkflowLines& operator=(const WorkflowLines&) = delete;
};

}  // namespace config_test
