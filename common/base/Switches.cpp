/*
 * Turns system properties into the process-wide flags: both readers pass each property name
 * through ReadSwitchProperty and store the answer in g_apiSwitch or g_switch. The flags are stored
 * one at a time, so another thread can see old and new values mixed during a reread.
 */
#include "common/base/Switches.h"

#include <cctype>

#include "common/bounded/BoundedMemory.h"
#include "platform/SystemProperties.h"
#include "platform/SystemTrace.h"

ApiSwitch g_apiSwitch;
DebugSwitch g_switch;

bool ReadSwitchProperty(const char* name) {
    char value[256];
    int cleared = memset_s(value, sizeof(value), 0, sizeof(value));
    int length = eis::platform::PropertyGet(name, value);
    if (length < 1 || cleared != EOK) {
        return false;
    }
    // Just the first character counts: "1" and "10" give true, "true" gives false. The cast keeps
    // tolower defined where char is signed and the byte is above 127.
    return std::tolower(static_cast<unsigned char>(value[0])) == '1';
}

void ReadApiSwitches() {
    if (!eis::platform::TraceIsReady()) {
        eis::platform::TraceSetup();
    }
    g_apiSwitch.workflowOpen.store(ReadSwitchProperty(kWorkflowSwitchProperty));
    g_apiSwitch.pmuOpen.store(ReadSwitchProperty(kPmuSwitchProperty));
    g_apiSwitch.traceOpen.store(ReadSwitchProperty(kTraceSwitchProperty));
}

void ReadDebugSwitches() {
    g_switch.log.eisHandle.store(ReadSwitchProperty(kEisHandleLogProperty));
    g_switch.log.dataCheck.store(ReadSwitchProperty(kDataCheckLogProperty));
    g_switch.log.frameInfo.store(ReadSwitchProperty(kFrameInfoLogProperty));
    g_switch.eisDisable.store(ReadSwitchProperty(kEisDisableProperty));
    g_switch.gridDetachDisable.store(ReadSwitchProperty(kGridDetachDisableProperty));
    g_switch.dump.dumpAlgo.store(ReadSwitchProperty(kDumpAlgoProperty));
    g_switch.dump.dumpData.store(ReadSwitchProperty(kDumpDataProperty));
}
