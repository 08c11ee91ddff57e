// The tuning records one request selects: keys from the request, then every param_pq.xml and
// param_algo.xml group the frame needs, each started from its built-in defaults.
#pragma once

#include "common/base/RetCode.h"
#include "eis_novar.h"
#include "stream/EisStream.h"
#include "stream/FrameTuningRecords.h"

// Everything up to the exposure record, in request order. On failure the step's line is written
// and its code returned (RC_Error for the param_pq.xml lookups after AF). The camera's focus
// range is stored in its entry. While the frame's keys are the last frame's and no switch shows
// the selections, the stream's TuningCache gives the same records without the lookups.
RetCode SelectFrameTuning(EisStream& stream, const CalculateWarpInfoParam& request,
                          const FrameKeys& keys, CameraSensorEntry& camera, FrameTuning& tuning);

// The OIS record of the frame's actuator (recalled the same way).
RetCode SelectOisTuning(EisStream& stream, const CalculateWarpInfoParam& request,
                        const FrameKeys& keys, const OISSensorConfig& ois, FrameTuning& tuning);
