// A folder of the library's own debug dumps (the "<prefix>_video_eisv3_frame.csv" and
// "<prefix>_video_eisv3_gyro.csv" files a device writes with the data dump switched on) read as
// a sensor log. The dumps lack the rolling-shutter readout time, which the caller supplies; the
// frame rate is taken from the frame times; device facts come from an optional device.csv.
#pragma once

#include <string>

#include "tools/replay/SensorLog.h"

// True when `dir` holds no frames.csv but one frame dump and one gyro dump.
bool IsDumpFolder(const std::string& dir);

bool LoadDumpLog(const std::string& dir, double readoutMs, SensorLog& log, std::string& error);
