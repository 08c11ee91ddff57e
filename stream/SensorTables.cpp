/*
 * Fills the stream's camera and OIS maps from the start record and works out where each camera's
 * distortion table file lies. Both maps use the key from CamKey, so one camKey finds a camera and
 * its actuator alike. BuildCameraTable looks up each camera's distortion tuning, has BuildLdcPath
 * turn the table name into a path, and appends the result to the caller's list.
 */
#include "stream/SensorTables.h"

#include "common/base/Log.h"
#include "config/LdcTableName.h"
#include "config/ParamSelection.h"

namespace {

constexpr const char* kLdcTableSuffix = ".txt";
// The tables are built by the start; its lines name it.
constexpr const char* kEntry = "StartAlgo";

}  // namespace

int32_t CamKey(int32_t cameraPosition, int32_t cameraIndex) {
    // Combined as unsigned values so that the shift cannot overflow a signed integer. Position 1
    // with index 2 gives 65538; an index within 0..65535 leaves the position bits untouched.
    return static_cast<int32_t>((static_cast<uint32_t>(cameraPosition) << 16) |
                                static_cast<uint32_t>(cameraIndex));
}

RetCode BuildLdcPath(const char* algoPath, const std::string& tableName, std::string& out) {
    // The path must not be null, as a std::string is built from it. "/a/b/algo.xml" with the name
    // "wide" gives "/a/b/wide.txt"; on failure the output string is left as it was.
    const std::string path(algoPath);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        EIS_LOGE_IN(kEntry, "Get LDCPath Failed! pos: %lu", static_cast<unsigned long>(slash));
        return RC_Error;
    }
    if (!Config::LdcTableNameStaysInFolder(tableName)) {
        // The name comes from the tuning file; it must not reach outside the tuning directory.
        EIS_LOGE_IN(kEntry,
                    "ldcTableName[%s] must be a relative name inside the tuning folder (not "
                    "absolute, no \"..\" part), ret[%s]",
                    tableName.c_str(), RetCodeToString(RC_Error));
        return RC_Error;
    }
    out = path.substr(0, slash + 1) + tableName + kLdcTableSuffix;
    EIS_LOGD_FLOW_IN(kEntry, "LDCPath_name: %s", out.c_str());
    return RC_Success;
}

RetCode BuildCameraTable(EisStream& stream, const EISTNRStartParam& param,
                         std::vector<LdcTableEntry>& tables) {
    for (uint64_t i = 0; i < param.camSensorConfigArrayLen; ++i) {
        const CameraSensorConfig& camera = param.camSensorConfig[i];
        const int32_t camKey = CamKey(camera.cameraPosition, camera.cameraIndex);
        stream.tables.camSensorMap[camKey].config = camera;
        // Declared inside the loop so that no camera inherits distortion values from the one
        // before it.
        Config::DistortParams distort;
        // A failure ends the loop at once, but cameras handled earlier, and this one's
        // configuration, stay in the map.
        RetCode ret = Config::UpdateDistortParams(*stream.configuration.pqConfig, camKey,
                                                  camera.lensType, distort);
        if (ret != RC_Success) {
            EIS_LOGE_IN(kEntry, "UpdateDistortParams failed, ret[%s]", RetCodeToString(ret));
            return RC_Error;
        }
        LdcTableEntry entry;
        ret = BuildLdcPath(param.eisAlgo, distort.ldcTableName.value, entry.LDCPath);
        if (ret != RC_Success) {
            return ret;
        }
        entry.ldcCaliWidth = distort.ldcCaliWidth.value;
        entry.ldcCaliHeight = distort.ldcCaliHeight.value;
        entry.ldcTableHeight = distort.ldcTableHeight.value;
        entry.ldcTableWidth = distort.ldcTableWidth.value;
        entry.camKey = camKey;
        entry.lensType = camera.lensType;
        tables.push_back(std::move(entry));
    }
    return RC_Success;
}

void BuildOisTable(EisStream& stream, const EISTNRStartParam& param) {
    for (uint64_t i = 0; i < param.oisSensorConfigArrayLen; ++i) {
        const OISSensorConfig& ois = param.oisSensorConfig[i];
        // Only the configuration is assigned, so for a repeated key the last record wins and the
        // entry's other members stay.
        stream.tables.oisSensorMap[CamKey(ois.cameraPosition, ois.cameraIndex)].config = ois;
    }
}
