/*
 * Maps exposure to an advice pair, testing the -1 threshold first, since any non-negative exposure
 * would otherwise yield mode 2.
 */
#include "stream/OisAdvice.h"

namespace {

constexpr int32_t kNoOisAdvice = -1;

}  // namespace

OisAdvice AdviseOisMode(int32_t expoThresh, int32_t exposureUs) {
    if (expoThresh == kNoOisAdvice) {
        return OisAdvice{0, 1};
    }
    if (exposureUs < expoThresh) {
        return OisAdvice{1, 0};
    }
    return OisAdvice{2, 1};
}
