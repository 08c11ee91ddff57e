// Bounds of the counts a caller declares for the arrays it hands over. A count is trusted only
// within what one call can carry: no more samples than the ring they feed holds, no more device
// entries than any device has. Counts are refused before any element is read or printed.
#pragma once

#include <cstdint>

#include "common/base/RetCode.h"
#include "eis_novar.h"

// Most samples of one kind a request may carry: the gyro, OIS and IFOVC rings hold 1000, the SAT
// and feature rings 300.
inline constexpr int32_t kMaxGyroSamples = 1000;
inline constexpr int32_t kMaxOisSamples = 1000;
inline constexpr int32_t kMaxIfovcSamples = 1000;
inline constexpr int32_t kMaxSatSamples = 300;
inline constexpr int32_t kMaxFeatureFrames = 300;
// Most entries of one device array in a start record; a device has a handful of each.
inline constexpr uint64_t kMaxDeviceEntries = 64;

// RC_InvalidArgument, with one error line under `check` naming the field, for the first sample
// count of the request that is negative or beyond its bound. Counts of the accelerometer and
// laser packs are never read and are not bounded; the IFOVC count only when its pack is valid.
RetCode CheckRequestCounts(const char* check, const CalculateWarpInfoParam& param);

// RC_InvalidArgument, with one error line under `check` naming the field, for the first device
// array of the start record longer than kMaxDeviceEntries.
RetCode CheckDeviceArrayLengths(const char* check, const EISTNRStartParam& param);
