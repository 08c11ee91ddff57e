// Host stand-in for the Android system trace: begin/end markers of named sections.
#pragma once

#include <cstdint>

namespace eis::platform {

// Bit of the camera tag in the enabled-tags word.
constexpr uint64_t kTraceTagCamera = 1ull << 10;

bool TraceIsReady();
void TraceSetup();
// The enabled-tags word: the camera bit is set when EIS_TRACE_FILE names a file or a test
// capture is installed.
uint64_t TraceEnabledTags();
// Begin and end markers, paired per thread. Written to EIS_TRACE_FILE as Chrome trace-event JSON.
void TraceBegin(const char* name);
void TraceEnd();

}  // namespace eis::platform
