// The distortion table of a camera is read from "<folder of param_algo.xml>/<ldcTableName>.txt".
// The name comes from the tuning file, so it may name a subfolder but never leave the folder.
#pragma once

#include <string>

namespace Config {

// True for a non-empty relative name none of whose "/"-separated parts is "..": "calibration",
// "sub/calibration" and "cal..v2" stay inside, "/etc/table", "../table" and "sub/../../x" do not.
bool LdcTableNameStaysInFolder(const std::string& name);

}  // namespace Config
