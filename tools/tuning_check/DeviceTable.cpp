/*
 * Shows which tuning entry each stream of a described device selects, and warns where a lookup
 * finds none. PrintDeviceTable walks the device file from the root through Camera to Stream and
 * reads the attributes of each level into a key struct. LookupTable combines the three structs
 * into lookup keys, runs the lookups and prints one row for each. A selected entry is recognised
 * by its address in the list that the earlier check made, so pq must still hold those same
 * entries, not copied or moved since.
 */
#include "tools/tuning_check/DeviceTable.h"

#include <string>
#include <tuple>
#include <vector>

#include "config/KeyedParams.h"
#include "config/SelectionKeys.h"
#include "tools/tuning_check/ElementCheck.h"
#include "tools/tuning_check/EntrySelection.h"

namespace TuningCheck {
namespace {

// Keys stated once for the device and used for all its streams. Tie exposes the items as one
// tuple, so a new item has to be added there too, or code that goes through Tie will not see it.
struct DeviceKeys {
    Config::EISXMLItem<int32_t> gyroType{"gyro_type", 0};
    Config::EISXMLItem<int32_t> streamType{"stream_type", 0};
    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.gyroType, r.streamType);
    }
};

// position and index together form the camera key. The others each narrow a single lookup:
// lensType that of DistortCorrection, driveric and actuatorType that of OISSensor.
struct CameraKeys {
    Config::EISXMLItem<int32_t> position{"camera_position", 0};
    Config::EISXMLItem<int32_t> index{"camera_index", 0};
    Config::EISXMLItem<int32_t> lensType{"lens_type", 0};
    Config::EISXMLItem<int32_t> driveric{"driveric", 0};
    Config::EISXMLItem<int32_t> actuatorType{"actuator_type", 0};
    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.position, r.index, r.lensType, r.driveric, r.actuatorType);
    }
};

// frameRate and dynamicFps are merged into one fps type for the lookups. sensorMode is a key of
// OISSensor and EIS, cameraScene of EIS alone.
struct StreamKeys {
    Config::EISXMLItem<int32_t> sensorMode{"sensor_mode", 0};
    Config::EISXMLItem<int32_t> resolution{"resolution", 0};
    Config::EISXMLItem<int32_t> frameRate{"frame_rate", 0};
    Config::EISXMLItem<int32_t> dynamicFps{"dynamic_fps", 0};
    Config::EISXMLItem<int32_t> cameraScene{"camera_scene", 0};
    template <typename Self>
    static auto Tie(Self& r) {
        return std::tie(r.sensorMode, r.resolution, r.frameRate, r.dynamicFps, r.cameraScene);
    }
};

// Reads the attributes of `element` into `keys`; false (with an error) when one cannot be read.
template <typename Keys>
bool ReadDescription(const tinyxml2::XMLElement* element, Keys& keys, Where where) {
    // An empty text means the keys were read; any other text says what is wrong and goes into the
    // findings at the element's line.
    const std::string problem = CheckKeys(element, keys, element->Name(), where);
    if (!problem.empty()) {
        where.findings.Error(where.file, element->GetLineNum(),
                             std::string(element->Name()) + ": " + problem);
    }
    return problem.empty();
}

// Prints the lookup rows of one stream after another. It keeps references to pq and checked and a
// plain pointer to out, owning none of them, so all three must outlive it.
class LookupTable {
  public:
    LookupTable(Config::PQXMLConfig& pq, const PQCheckResult& checked, int32_t algoType,
                Where where, std::FILE* out)
        : m_pq(pq), m_checked(checked), m_algoType(algoType), m_where(where), m_out(out) {}

    // The first five widths repeat those in Columns and the sixth the one in Row, so they must
    // change together.
    void PrintHeader() const {
        std::fprintf(m_out, "%-8s %-5s %-10s %-8s %-6s %-20s %s\n", "camera", "mode", "resolution",
                     "fps", "scene", "lookup", "param_pq.xml entry");
    }

    // The rows of one stream; a lookup that selects no entry is also a warning at `line`.
    void PrintStream(const DeviceKeys& d, const CameraKeys& c, const StreamKeys& s, int line) {
        // Position goes into the upper 16 bits and index into the lower ones: position 1 and index
        // 2 give 65536 + 2 = 65538. The index must stay below 65536 to leave the position bits
        // alone.
        const int32_t camKey = static_cast<int32_t>(
            (static_cast<uint32_t>(c.position.value) << 16) | static_cast<uint32_t>(c.index.value));
        const uint8_t dynamic = static_cast<uint8_t>(s.dynamicFps.value);
        const int32_t fps = Config::GetFpsType(dynamic, s.frameRate.value);
        // One resolution gives two keys: OISSensor and EIS use frameRes, ScalingMode and
        // RecedePadFree use cropRes.
        const int32_t frameRes = LookupResolutionKey(s.resolution.value, true);
        const int32_t cropRes = LookupResolutionKey(s.resolution.value, false);
        const int32_t mode = s.sensorMode.value;
        // The lowest bit alone decides whether the column says dynamic, while GetFpsType gets the
        // whole byte.
        const std::string rate = dynamic & 1u ? "dynamic" : std::to_string(s.frameRate.value);
        // This state must be in place before the first Row call: m_line and m_stream go into the
        // warnings, m_row into the table, and m_first makes only the first row show the stream's
        // columns.
        m_first = true;
        m_line = line;
        m_stream = "camera " + std::to_string(camKey) + ", sensor mode " + std::to_string(mode) +
                   ", resolution " + std::to_string(s.resolution.value) + ", " + rate + " fps" +
                   ", scene " + std::to_string(s.cameraScene.value);
        m_row = Columns(camKey, mode, s.resolution.value, rate, s.cameraScene.value);
        // Each lookup has its own keys in its own order. They are plain integers, so two swapped
        // keys would still compile and merely select another entry or none.
        Row("AF", Config::FindParams(m_pq.af, camKey));
        Row("ExposureTime", Config::FindParams(m_pq.exposureTime, camKey));
        Row("OISSensor",
            Config::FindParams(m_pq.oisSensor, camKey, c.driveric.value, d.gyroType.value,
                               c.actuatorType.value, mode, frameRes));
        Row("EIS", Config::FindParams(m_pq.eis, camKey, d.gyroType.value, mode, frameRes, fps,
                                      s.cameraScene.value));
        Row("DistortCorrection",
            Config::FindParams(m_pq.distortCorrection, camKey, c.lensType.value));
        Row("RecedeStabilization", Config::FindParams(m_pq.recedeStabilization, camKey));
        Row("ScalingMode", Config::FindParams(m_pq.scalingMode, camKey, 1, cropRes));
        // Starts from the fps type and takes no camera key, unlike the other lookups here.
        Row("RecedePadFree", Config::FindParams(m_pq.recedePadFree, fps, 1, cropRes));
        // The algorithm type comes from the caller and the stream type from the device, so for
        // this lookup and the next only the camera key varies between streams.
        Row("PathSmooth5D",
            Config::FindParams(m_pq.pathSmooth5D, camKey, m_algoType, d.streamType.value));
        Row("PathSmooth3D",
            Config::FindParams(m_pq.pathSmooth3D, camKey, m_algoType, d.streamType.value));
        Row("OISServeOn", Config::FindParams(m_pq.oisServeOn, camKey));
        Row("DisFit", Config::FindParams(m_pq.disFit, camKey));
    }

  private:
    static std::string Columns(int32_t camKey, int32_t mode, int32_t resolution,
                               const std::string& rate, int32_t scene) {
        // The widths are minimums, so a long number widens the row. Four integers of at most 11
        // characters, a rate of at most 11 and four spaces come to 59, which fits with the
        // terminator.
        char text[96];
        std::snprintf(text, sizeof(text), "%-8d %-5d %-10d %-8s %-6d", camKey, mode, resolution,
                      rate.c_str(), scene);
        return text;
    }

    // Takes an untyped pointer because the selected entries are of different types. Only the
    // address is compared; the entry itself is not read.
    void Row(const char* lookup, const void* selected) {
        // An address that the check did not list counts as no entry, and the row then names the
        // built-in defaults.
        const auto found = m_checked.entryLines.find(selected);
        const bool fallsBack = found == m_checked.entryLines.end();
        const std::string entry =
            fallsBack ? "none: built-in defaults" : "line " + std::to_string(found->second);
        if (fallsBack) {
            m_where.findings.Warn(m_where.file, m_line,
                                  "the " + std::string(lookup) + " lookup of this stream (" +
                                      m_stream +
                                      ") selects no param_pq.xml entry: the built-in defaults "
                                      "apply");
        }
        // The width is that of m_row itself, so the blank rows stay aligned even when a long value
        // has widened the first one.
        std::fprintf(m_out, "%-*s %-20s %s\n", static_cast<int>(m_row.size()),
                     m_first ? m_row.c_str() : "", lookup, entry.c_str());
        m_first = false;
    }

    Config::PQXMLConfig& m_pq;
    const PQCheckResult& m_checked;
    int32_t m_algoType;
    Where m_where;
    std::FILE* m_out;
    std::string m_row;
    std::string m_stream;  // the stream's keys, as the warnings name them
    int m_line = 0;
    bool m_first = true;
};

// A description without a stream to look up is a warning, not an empty table that passes.
void WarnWithoutStreams(const tinyxml2::XMLElement* element, const char* what, Where where) {
    where.findings.Warn(
        where.file, element->GetLineNum(),
        std::string(element->Name()) + " describes no " + what + ": there is no lookup to check");
}

}  // namespace

// A file that does not load or a root whose keys cannot be read ends the function before anything
// is printed. Further down, a failure costs only its own level: a bad Camera is skipped with all
// its streams, a bad Stream loses just its own rows.
void PrintDeviceTable(TuningFile& device, Config::PQXMLConfig& pq, const PQCheckResult& checked,
                      int32_t algoType, Findings& findings, std::FILE* out) {
    if (!device.Load(findings)) {
        return;
    }
    const Where where{device.Path(), findings};
    const tinyxml2::XMLElement* root = device.Root();
    DeviceKeys deviceKeys;
    if (!ReadDescription(root, deviceKeys, where)) {
        return;
    }
    // The loops below ask for elements by name and would pass over a misspelt one without a word,
    // so other children are reported here.
    ReportUnknownChildren(root, {"Camera"}, root->Name(), where);
    LookupTable table(pq, checked, algoType, where, out);
    std::fprintf(out, "Per-frame lookups of %s:\n", device.Path().c_str());
    table.PrintHeader();
    if (root->FirstChildElement("Camera") == nullptr) {
        WarnWithoutStreams(root, "Camera", where);
    }
    for (const tinyxml2::XMLElement* camera = root->FirstChildElement("Camera"); camera != nullptr;
         camera = camera->NextSiblingElement("Camera")) {
        CameraKeys cameraKeys;
        if (!ReadDescription(camera, cameraKeys, where)) {
            continue;
        }
        ReportUnknownChildren(camera, {"Stream"}, "Camera", where);
        if (camera->FirstChildElement("Stream") == nullptr) {
            WarnWithoutStreams(camera, "Stream", where);
        }
        for (const tinyxml2::XMLElement* stream = camera->FirstChildElement("Stream");
             stream != nullptr; stream = stream->NextSiblingElement("Stream")) {
            // Fresh keys for every element, so an attribute missing from one stream cannot take
            // its value from the stream before.
            StreamKeys streamKeys;
            if (ReadDescription(stream, streamKeys, where)) {
                table.PrintStream(deviceKeys, cameraKeys, streamKeys, stream->GetLineNum());
            }
        }
    }
}

}  // namespace TuningCheck
