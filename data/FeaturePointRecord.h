// One matched pair of image feature points: where a point lay in the previous image and where
// the same point lies in the current image. Source-image pixels.
#pragma once

struct FeaturePointRecord {
    double preX = 0.0;
    double preY = 0.0;
    double preW = 0.0;  // carried; 0 from the request
    double curX = 0.0;
    double curY = 0.0;
    double curW = 0.0;     // carried; 0 from the request
    double carried = 0.0;  // not read
};
