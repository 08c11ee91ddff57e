// Process-wide debug switches, read from system properties. One-byte flags read and written as
// relaxed atomics without a lock: a change while another handle runs only switches its verbose
// lines on or off between two lines.
#pragma once

#include <atomic>
#include <cstdint>

class RelaxedFlag {
  public:
    bool load() const { return m_value.load(std::memory_order_relaxed) != 0; }
    void store(bool on) { m_value.store(on ? 1 : 0, std::memory_order_relaxed); }
    operator bool() const { return load(); }

  private:
    std::atomic<uint8_t> m_value{0};
};

// Switches of the exported operations, rewritten by every CreateAlgo.
struct ApiSwitch {
    RelaxedFlag workflowOpen;  // debug lines of the exported operations
    RelaxedFlag pmuOpen;       // "[ALGOTIME]" lines of timed blocks
    RelaxedFlag traceOpen;     // system-trace markers of timed blocks
};

// Switches of the core, rewritten each time a core is constructed.
struct DebugSwitch {
    struct {
        RelaxedFlag eisHandle;
        RelaxedFlag dataCheck;
        RelaxedFlag frameInfo;
    } log;
    RelaxedFlag eisDisable;
    RelaxedFlag gridDetachDisable;
    struct {
        RelaxedFlag dumpAlgo;
        RelaxedFlag dumpData;
    } dump;
};

extern ApiSwitch g_apiSwitch;
extern DebugSwitch g_switch;

inline bool WorkflowOpen() {
    return g_apiSwitch.workflowOpen;
}

constexpr const char* kWorkflowSwitchProperty = "vendor.eistnr.workflow_switch_open";
constexpr const char* kPmuSwitchProperty = "vendor.eistnr.pmu_switch_open";
constexpr const char* kTraceSwitchProperty = "vendor.eistnr.trace_switch_open";

constexpr const char* kEisHandleLogProperty = "vendor.eisNovar.eisHandle_log_open";
constexpr const char* kDataCheckLogProperty = "vendor.eisNovar.dataCheck_log_open";
constexpr const char* kFrameInfoLogProperty = "vendor.eisNovar.frameInfo_log_open";
constexpr const char* kEisDisableProperty = "vendor.eisNovar.eisDisable_switch_open";
constexpr const char* kGridDetachDisableProperty = "vendor.eisNovar.gridDetachDisable_switch_open";
constexpr const char* kDumpAlgoProperty = "vendor.eisNovar.dumpAlgo_dump_open";
constexpr const char* kDumpDataProperty = "vendor.eisNovar.dumpData_dump_open";

// True only when the property reads back at least one character and the first is '1'.
bool ReadSwitchProperty(const char* name);

// CreateAlgo's reading: set up the trace facility if it is not ready, then the three API switches.
void ReadApiSwitches();
// Core construction's reading of the seven g_switch members, in table order.
void ReadDebugSwitches();
