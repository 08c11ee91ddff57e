// With a device description the checker prints, per camera and stream, the line of the entry
// each per-frame lookup selects, walking the library's own trees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TuningText.h"

namespace {

using testing::HasSubstr;
using tuning_check_test::AlgoText;
using tuning_check_test::Check;
using tuning_check_test::KeyedEntry;
using tuning_check_test::LineOf;
using tuning_check_test::PQText;

const char* const kDevice =
    "<Device gyro_type=\"0\" stream_type=\"1\">\n"
    "  <Camera camera_position=\"0\" camera_index=\"0\" lens_type=\"0\" driveric=\"0\" "
    "actuator_type=\"0\">\n"
    "    <Stream sensor_mode=\"0\" resolution=\"4\" frame_rate=\"60\" dynamic_fps=\"0\" "
    "camera_scene=\"-1\"/>\n"
    "    <Stream sensor_mode=\"0\" resolution=\"2\" frame_rate=\"24\" dynamic_fps=\"0\" "
    "camera_scene=\"-1\"/>\n"
    "  </Camera>\n"
    "</Device>\n";

// The table rows of one lookup, in stream order.
std::vector<std::string> RowsOf(const std::string& table, const std::string& lookup) {
    std::vector<std::string> rows;
    size_t at = 0;
    while ((at = table.find(" " + lookup + " ", at)) != std::string::npos) {
        const size_t end = table.find('\n', at);
        rows.push_back(table.substr(table.find_first_not_of(' ', at + lookup.size() + 1),
                                    end - table.find_first_not_of(' ', at + lookup.size() + 1)));
        at = end;
    }
    return rows;
}

TEST(DeviceTable, ShowsTheEntryEachLookupSelects) {
    // A 60 fps entry for the 1080p kind, which cropped kinds share, and one for camera 5 only.
    const std::string eis60 = KeyedEntry<Config::EISParams>(
        "EIS",
        "camera_index=\"0\" gyro_sensor=\"0\" sensor_mode=\"0\" resolution=\"2\" fps=\"2\" "
        "camera_scene=\"-1\"");
    const std::string af5 = KeyedEntry<Config::AFParams>("AF", "camera_index=\"5\"");
    const std::string pq = PQText(eis60 + af5);
    const auto checked = Check(AlgoText(), pq, kDevice);
    // At 24 fps the walk has entered camera 0's branch for the 60 fps entry and finds no -1 fps
    // there; it does not go back to the catch-all entry. That stream gets the built-in defaults,
    // which is worth a warning at the stream's line.
    EXPECT_THAT(RowsOf(checked.table, "EIS"),
                testing::ElementsAre("line " + std::to_string(LineOf(pq, "fps=\"2\"")),
                                     "none: built-in defaults"));
    EXPECT_THAT(checked.Lines(checked.devicePath),
                testing::ElementsAre(
                    std::to_string(LineOf(kDevice, "frame_rate=\"24\"")) +
                    ": warning: the EIS lookup of this stream (camera 0, sensor mode 0, "
                    "resolution 2, 24 fps, scene -1) selects no param_pq.xml entry: the built-in "
                    "defaults apply"));
    EXPECT_EQ(checked.findings.ExitCode(), 1);
    EXPECT_THAT(RowsOf(checked.table, "AF"),
                testing::ElementsAre("line " + std::to_string(LineOf(pq, "<AF ")),
                                     "line " + std::to_string(LineOf(pq, "<AF "))));
    EXPECT_THAT(checked.table, HasSubstr("0        0     4          60       -1     AF"));
}

TEST(DeviceTable, LookupThatEndsOnNoEntryShowsTheDefaults) {
    // Only camera 0 has an OISServeOn entry, and only for another camera: no catch-all.
    std::string pq = PQText();
    const size_t from = pq.find("  <OISServeOn ");
    pq.replace(from, pq.find("  <DisFit") - from,
               KeyedEntry<Config::OISServeOnParams>("OISServeOn", "camera_index=\"9\""));
    const auto checked = Check(AlgoText(), pq, kDevice);
    EXPECT_THAT(RowsOf(checked.table, "OISServeOn"),
                testing::ElementsAre("none: built-in defaults", "none: built-in defaults"));
    EXPECT_EQ(checked.Lines(checked.devicePath).size(), 2u);
    EXPECT_EQ(checked.findings.ExitCode(), 1);
}

TEST(DeviceTable, DescriptionWithoutAStreamIsAWarning) {
    struct Case {
        const char* device;
        const char* warning;
    };
    const Case cases[] = {
        {"<Device gyro_type=\"0\" stream_type=\"1\">\n</Device>\n",
         "1: warning: Device describes no Camera: there is no lookup to check"},
        {"<Device gyro_type=\"0\" stream_type=\"1\">\n  <Camera camera_position=\"0\" "
         "camera_index=\"0\" lens_type=\"0\" driveric=\"0\" actuator_type=\"0\"/>\n</Device>\n",
         "2: warning: Camera describes no Stream: there is no lookup to check"},
    };
    for (const Case& c : cases) {
        const auto checked = Check(AlgoText(), PQText(), c.device);
        EXPECT_THAT(checked.Lines(checked.devicePath), testing::ElementsAre(c.warning));
        EXPECT_EQ(checked.findings.ExitCode(), 1);
    }
}

// The checker and the library take a dynamic rate from bit 0 of the flag alone.
TEST(DeviceTable, DynamicRateIsBitZeroOfTheFlag) {
    const std::string eisDynamic = KeyedEntry<Config::EISParams>(
        "EIS",
        "camera_index=\"0\" gyro_sensor=\"0\" sensor_mode=\"0\" resolution=\"2\" fps=\"3\" "
        "camera_scene=\"-1\"");
    const std::string eisAny = KeyedEntry<Config::EISParams>(
        "EIS",
        "camera_index=\"0\" gyro_sensor=\"0\" sensor_mode=\"0\" resolution=\"2\" fps=\"-1\" "
        "camera_scene=\"-1\"");
    const std::string pq = PQText(eisDynamic + eisAny);
    std::string device = kDevice;
    auto setFlag = [&device](const std::string& rate, const std::string& flag) {
        const std::string from = "frame_rate=\"" + rate + "\" dynamic_fps=\"0\"";
        device.replace(device.find(from), from.size(),
                       "frame_rate=\"" + rate + "\" dynamic_fps=\"" + flag + "\"");
    };
    setFlag("60", "3");  // bit 0 set: dynamic, whatever else the byte holds
    setFlag("24", "2");  // bit 0 clear: a fixed 24 fps
    const auto checked = Check(AlgoText(), pq, device);
    EXPECT_THAT(
        RowsOf(checked.table, "EIS"),
        testing::ElementsAre("line " + std::to_string(LineOf(pq, "fps=\"3\"")),
                             "line " + std::to_string(LineOf(pq, "resolution=\"2\" fps=\"-1\""))));
}

TEST(DeviceTable, DescriptionWithoutAValueIsAnError) {
    const std::string device = "<Device gyro_type=\"0\">\n</Device>\n";
    const auto checked = Check(AlgoText(), PQText(), device);
    EXPECT_THAT(checked.Lines(checked.devicePath),
                testing::ElementsAre("1: error: Device: the key attribute stream_type is missing"));
    EXPECT_EQ(checked.findings.ExitCode(), 2);
}

}  // namespace
