// The device's cameras and OIS actuators keyed by camKey, and each camera's distortion table.
#pragma once

#include <string>
#include <vector>

#include "common/base/RetCode.h"
#include "data/LdcTableEntry.h"
#include "stream/EisStream.h"

// (position << 16) | index: the key of every per-camera table and tuning lookup.
int32_t CamKey(int32_t cameraPosition, int32_t cameraIndex);

// The table file of `tableName` beside the algorithm file: its directory (up to and including
// the last "/"), the name and ".txt". RC_Error with one line when the path has no "/" or when the
// name is empty or could leave the directory ("/" or "..").
RetCode BuildLdcPath(const char* algoPath, const std::string& tableName, std::string& out);

// Every camera of the start record into camSensorMap, with its distortion table entry appended
// to `tables` (a repeated key replaces the record, keeps the working values, appends again).
RetCode BuildCameraTable(EisStream& stream, const EISTNRStartParam& param,
                         std::vector<LdcTableEntry>& tables);
// Every OIS actuator of the start record into oisSensorMap.
void BuildOisTable(EisStream& stream, const EISTNRStartParam& param);
