#include "common/base/Banner.h"

#include "common/base/Log.h"

void WriteStartupBanner() {
    // __TIME__ is "hh:mm:ss" and __DATE__ "Mmm dd yyyy" with the day blank-padded.
    LogWrite(eis::platform::kLogWarn, EIS_TAG_ALGO,
             "Running bottom jello, Algo crash, Fovc close, Compiled at %s %s\n", __TIME__,
             __DATE__);
}
