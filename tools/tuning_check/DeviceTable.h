// With a device description: for each camera and stream of the device, which param_pq.xml entry
// each per-frame lookup selects, as a table. The description (an XML file):
//   <Device gyro_type="0" stream_type="1">
//     <Camera camera_position="0" camera_index="0" lens_type="0" driveric="0" actuator_type="0">
//       <Stream sensor_mode="0" resolution="2" frame_rate="30" dynamic_fps="0" camera_scene="-1"/>
//     </Camera>
//   </Device>
// gyro_type and the OIS values are those of the start record's sensor descriptions,
// stream_type that of the create record, resolution the start record's resolution kind.
#pragma once

#include <cstdint>
#include <cstdio>

#include "config/PQXMLConfig.h"
#include "tools/tuning_check/PQFileCheck.h"
#include "tools/tuning_check/TuningFile.h"

namespace TuningCheck {

// `algoType` is the smoothing kind param_algo.xml selects. Problems of the description itself
// are findings against it, and so is every lookup that falls back to the built-in defaults (a
// warning at the stream's line) and a description without a camera or a stream.
void PrintDeviceTable(TuningFile& device, Config::PQXMLConfig& pq, const PQCheckResult& checked,
                      int32_t algoType, Findings& findings, std::FILE* out);

}  // namespace TuningCheck
