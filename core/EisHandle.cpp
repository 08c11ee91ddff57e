#include "core/EisHandle.h"

#include "common/base/Log.h"

eisHandle::eisHandle() {
    initializeDebugSwitch();
}

eisHandle::~eisHandle() {
    // A run in flight reads the ring and the algorithm's records: it ends before they go.
    WaitForAlgorithm();
}

void eisHandle::WaitForAlgorithm() {
    if (m_algorithm) {
        m_algorithm->WaitWorker();
    }
}

void eisHandle::ReleasePool() {
    WaitForAlgorithm();
    // The ring forgets the run it waited for: its wait goes through the pool.
    m_frameRing.SettleRun();
    if (m_algorithm) {
        m_algorithm->SetPool(nullptr);
    }
    threadPool = nullptr;
}

RetCode eisHandle::initializeDebugSwitch() {
    // The switches are global, so each new handle refreshes them for all handles.
    ReadDebugSwitches();
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "g_switch.log status: eisHandle [%d], dataCheck [%d], frameInfo [%d], "
                "eisDisable [%d], gridDetachDisable [%d]",
                g_switch.log.eisHandle.load(), g_switch.log.dataCheck.load(),
                g_switch.log.frameInfo.load(), g_switch.eisDisable.load(),
                g_switch.gridDetachDisable.load());
    EIS_LOGD_IF(g_switch.dump.dumpData, "g_switch.dump status: dumpAlgo [%d], dumpData [%d]",
                g_switch.dump.dumpAlgo.load(), g_switch.dump.dumpData.load());
    return RC_Success;
}
