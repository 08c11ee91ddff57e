/*
 * Checks the strategies that adjust a crop window and its pixel factors, and the registry that
 * finds them by mode number. Registry tests read the global instance without filling it, so they
 * rely on registration having happened before the tests run. Strategy tests pass a window through
 * calculateCropResolution and calculatePixelFactor, or call the factor helper directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/CropStrategies.h"
#include "geometry/CropStrategyRegistry.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

// Each current size is followed by its original size, width before height; the pixel factor is
// current / original.
CropStruct WindowOf(float dstW, float dstWOri, float dstH, float dstHOri) {
    CropStruct crop{};
    crop.srcW = 4000.0f;
    crop.srcH = 3000.0f;
    crop.dstW = dstW;
    crop.dstWOri = dstWOri;
    crop.dstH = dstH;
    crop.dstHOri = dstHOri;
    return crop;
}

TEST(CropStrategyRegistryTest, EveryModeHasItsStrategyAfterLoad) {
    const CropStrategyRegistry& registry = CropStrategyRegistry::Global();
    EXPECT_NE(std::dynamic_pointer_cast<cropInfoByresolution>(registry.Find(0)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<cropInfoByzoomRatio>(registry.Find(1)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<cropInfoByzoomWithScale>(registry.Find(2)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<cropInfoBycropRatio>(registry.Find(3)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<cropInfoBycropWithScale>(registry.Find(4)), nullptr);
    EXPECT_EQ(registry.Find(5), nullptr);
    EXPECT_EQ(registry.Find(-1), nullptr);
}

// A local registry leaves key 7 of the global one unused. The later attempt on global mode 2 is
// refused, so the other tests still find the original strategy there.
TEST(CropStrategyRegistryTest, FirstRegistrationOfAKeyWins) {
    CropStrategyRegistry registry;
    auto first = std::make_shared<cropInfoByresolution>();
    auto second = std::make_shared<cropInfoByzoomWithScale>();
    EXPECT_TRUE(registry.Register(7, first));
    EXPECT_FALSE(registry.Register(7, second));
    EXPECT_EQ(registry.Find(7), first);

    EXPECT_FALSE(CropStrategyRegistry::Global().Register(2, std::make_shared<cropInfo>()));
    EXPECT_NE(
        std::dynamic_pointer_cast<cropInfoByzoomWithScale>(CropStrategyRegistry::Global().Find(2)),
        nullptr);
}

TEST(CropStrategyTest, OnlyZoomWithScaleDerivesPixelFactors) {
    struct Case {
        int32_t mode;
        float expectedX;
        float expectedY;
    };
    // Factors start at 0.5 so that "unchanged" is visible.
    const Case cases[] = {
        {0, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, {2, 0.9375f, 0.9375f}, {3, 0.5f, 0.5f}, {4, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::shared_ptr<cropInfo> strategy = CropStrategyRegistry::Global().Find(c.mode);
        ASSERT_NE(strategy, nullptr);
        // Both axes shrink by the same share, 3600 / 3840 = 2025 / 2160 = 0.9375, the factor
        // expected for mode 2.
        CropStruct crop = WindowOf(3600.0f, 3840.0f, 2025.0f, 2160.0f);
        float px = 0.5f;
        float py = 0.5f;
        EXPECT_EQ(strategy->calculateCropResolution(crop), 0);
        EXPECT_EQ(strategy->calculatePixelFactor(crop, px, py), 0);
        EXPECT_FLOAT_EQ(px, c.expectedX);
        EXPECT_FLOAT_EQ(py, c.expectedY);
        EXPECT_FLOAT_EQ(crop.dstW, 3600.0f) << "the registered instances leave the window";
        EXPECT_FLOAT_EQ(crop.dstH, 2025.0f);
    }
}

TEST(CropStrategyTest, ZoomWithScaleScalesByItsOwnZoomValues) {
    // A local instance takes the zoom values, because changing cropData on the registered one
    // would carry over into other tests.
    cropInfoByzoomWithScale strategy;
    CropStruct crop = WindowOf(3600.0f, 3600.0f, 2000.0f, 2000.0f);

    strategy.cropData.zoomratio = 4.0f;
    strategy.cropData.inSensorZoom = 2.0f;
    strategy.calculateCropResolution(crop);
    // A zoom of 4.0 over an in-sensor zoom of 2.0 leaves a factor of 2, which halves 3600 x 2000
    // to 1800 x 1000. The same crop goes into the calls below, so an unwanted second scaling would
    // show as 900.
    EXPECT_FLOAT_EQ(crop.dstW, 1800.0f);
    EXPECT_FLOAT_EQ(crop.dstH, 1000.0f);

    strategy.cropData.zoomratio = 2.0f;  // not above the in-sensor zoom: no scaling
    strategy.calculateCropResolution(crop);
    EXPECT_FLOAT_EQ(crop.dstW, 1800.0f);

    // Above a negative in-sensor zoom but vanishing: no division, the window stays finite.
    for (float ratio : {0.0f, 5e-7f}) {
        strategy.cropData.zoomratio = ratio;
        strategy.cropData.inSensorZoom = -1.0f;
        strategy.calculateCropResolution(crop);
        EXPECT_FLOAT_EQ(crop.dstW, 1800.0f) << ratio;
        EXPECT_FLOAT_EQ(crop.dstH, 1000.0f) << ratio;
    }
}

TEST(CropStrategyTest, ZeroOriginalWindowKeepsThePixelFactor) {
    // Only the original width is zero, which shows that the axes are handled separately: x keeps
    // its 0.75 while y still becomes 2025 / 2160 = 0.9375.
    CropStruct crop = WindowOf(3600.0f, 0.0f, 2025.0f, 2160.0f);
    float px = 0.75f;
    float py = 1.0f;
    eis::platform::testing::LogCapture log;
    PixelFactorsFromWindow(crop, px, py);
    EXPECT_FLOAT_EQ(px, 0.75f);
    EXPECT_FLOAT_EQ(py, 0.9375f);
    // Comparing the whole list also proves that the valid height logs no error.
    EXPECT_EQ(log.Named(eis::platform::kLogError),
              std::vector<std::string>{"[calculatePixelFactor] Error: Divide Zero! original window "
                                       "size 0.000000, pixel factor kept at 0.750000"});
}

}  // namespace
