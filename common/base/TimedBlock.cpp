/*
 * Measures the wall-clock time of a step from construction to the first Close, which the
 * destructor also calls. The trace switch is read at construction, the timing switch at closing,
 * so each output is decided separately. The function and step names are kept as pointers and must
 * outlive the block.
 */
#include "common/base/TimedBlock.h"

#include "common/base/Log.h"
#include "platform/SystemTrace.h"

namespace {

bool CameraTraceEnabled() {
    if (!eis::platform::TraceIsReady()) {
        eis::platform::TraceSetup();
    }
    return (eis::platform::TraceEnabledTags() & eis::platform::kTraceTagCamera) != 0;
}

}  // namespace

TimedBlock::TimedBlock(const char* function, int line, const char* name)
    : m_function(function), m_line(line), m_name(name) {
    gettimeofday(&m_start, nullptr);
    if (g_apiSwitch.traceOpen && CameraTraceEnabled()) {
        eis::platform::TraceBegin(m_name);
        m_traceBegun = true;
    }
}

void TimedBlock::Close() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    if (g_apiSwitch.pmuOpen) {
        timeval end{};
        gettimeofday(&end, nullptr);
        // Seconds are scaled before the microsecond parts are subtracted, so a negative
        // microsecond difference works out: 1.9 s to 2.1 s gives 1000000 - 800000 = 200000, logged
        // as 200.00 ms.
        long long micros = (static_cast<long long>(end.tv_sec) - m_start.tv_sec) * 1000000LL +
                           (end.tv_usec - m_start.tv_usec);
        float millis = static_cast<float>(micros) * 0.001f;
        LogWrite(eis::platform::kLogInfo, EIS_TAG_ALGO,
                 "[%s.%-4d] [ALGOTIME] %36s cost: %8.2f ms\n", m_function, m_line, m_name,
                 static_cast<double>(millis));
    }
    // Only a block that emitted a begin marker emits the end, so markers stay paired even if
    // the switch changes while the step runs.
    if (m_traceBegun) {
        CameraTraceEnabled();
        eis::platform::TraceEnd();
    }
}
