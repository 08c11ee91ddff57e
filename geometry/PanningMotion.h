// The frame-level panning measure: the smoothed centre rotation's change over four frames and
// the two normalisers of its horizontal and vertical share.
#pragma once

struct PanningMotion {
    float ax;
    float ay;
    float az;
    float e;  // normaliser of ay
    float g;  // normaliser of ax
};

// From the change of the smoothed centre rotation (current - previous, radians).
PanningMotion PanningMotionOf(double dx, double dy, double dz);

// True when a normaliser is too small to divide by.
bool PanningNormaliserVanishes(const PanningMotion& motion);

// |a / n| * 4.5, the panning ratio of one axis.
float PanningRatioOf(float a, float n);

constexpr float kPanningRatioThresh = 0.8f;
