// The sample lens-distortion table matches the default distortion entry of the sample tuning:
// 27 rows of 35 (x, y) points, each point's own position on the 4096 x 3072 calibration image.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "config/ConfigParse.h"
#include "config/ConfigTestSupport.h"
#include "config/ParamSelection.h"

namespace {

TEST(TuningFiles, CalibrationTableIsTheIdentityOfTheDefaultDistortionEntry) {
    Config::PQXMLConfig config;
    Config::ConfigParse reader(config_test::TuningPath("param_pq.xml").c_str(),
                               config_test::RecordingAllocator());
    ASSERT_EQ(reader.Parse(config), RC_Success);
    Config::DistortParams distort;
    Config::UpdateDistortParams(config, -1, -1, distort);
    const int columns = distort.ldcTableWidth.value;
    const int rows = distort.ldcTableHeight.value;
    ASSERT_EQ(distort.ldcTableName.value, "calibration");

    std::ifstream table(config_test::TuningPath(distort.ldcTableName.value + ".txt"));
    std::vector<float> values;
    for (float v = 0.0f; table >> v;) {
        values.push_back(v);
    }
    ASSERT_EQ(values.size(), static_cast<size_t>(2 * columns * rows));

    // The inner grid (outer ring dropped) spans the calibration image in equal steps.
    const float step = static_cast<float>(distort.ldcCaliWidth.value) / (columns - 3);
    EXPECT_EQ(step * (rows - 3), static_cast<float>(distort.ldcCaliHeight.value));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const size_t at = 2 * static_cast<size_t>(r * columns + c);
            ASSERT_EQ(values[at], (c - 1) * step) << r << "," << c;
            ASSERT_EQ(values[at + 1], (r - 1) * step) << r << "," << c;
        }
    }
}

}  // namespace
