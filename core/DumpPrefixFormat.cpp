/*
 * Formats the time it is given and reads no clock.
 */
#include "core/DumpPrefixFormat.h"

#include "common/bounded/BoundedFormat.h"

int FormatDumpPrefix(char* dest, size_t destMax, int32_t delayNum, int32_t streamType,
                     const std::tm& local) {
    // std::tm counts years from 1900 and months from 0, so 124 and 0 print as 202401.
    return sprintf_s(dest, destMax, "d%d_s%d_%d%02d%02d_%02d%02d%02d", delayNum, streamType,
                     local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec);
}
