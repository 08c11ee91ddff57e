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
    EXPECT_EQ(checked.findings.ExitCode(), 0);
    // At 24 fps the walk has entered camera 0's branch for the 60 fps entry and finds no -1 fps
    // there; it does not go back to the catch-all entry.
    EXPECT_THAT(RowsOf(checked.table, "EIS"),
                testing::ElementsAre("line " + std::to_string(LineOf(pq, "fps=\"2\"")),
                                     "none: built-in defaults"));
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
}

TEST(DeviceTable, DescriptionWithoutAValueIsAnError) {
    const std::string device = "<Device gyro_type=\"0\">\n</Device>\n";
    const auto checked = Check(AlgoText(), PQText(), device);
    EXPECT_THAT(checked.Lines(checked.devicePath),
                testing::ElementsAre("1: error: Device: the key attribute stream_type is missing"));
    EXPECT_EQ(checked.findings.ExitCode(), 2);
}

}  // namespace
