// Figures of a stabilised stream: how much of the hand tremor is left in the output path, how far
// the correction strays, and whether an output corner leaves the source image.
#pragma once

#include <utility>
#include <vector>

#include "eis_novar.h"
#include "tests/e2e/SyntheticStream.h"

struct StreamFigures {
    double residualX = 0.0;  // tremor left in the output path, as a share of the input's (0..)
    double residualY = 0.0;
    double maxCorrectionPx = 0.0;  // largest centre displacement of the warp
    int framesOutsideSource = 0;   // output frames with a corner outside the source image
    int framesMeasured = 0;
    // Largest amount (pixels) by which the output image moved between two frames more than the
    // captured image did (the lengths of the two displacements at the image centre).
    double stepExcessPx = 0.0;
    int stepExcessFrame = -1;  // result index where it happens
    // Output frames that show a point (of the whole output window, not only its corners) from
    // outside the source image.
    int framesReadingOutside = 0;
};

// Collects the output frames of one stream and measures them against the motion that made them.
class StreamRecorder {
  public:
    explicit StreamRecorder(const HandMotion& motion) : m_motion(motion) {}
    // Every result once the delay line is full.
    void Add(const CalculateWarpInfoResult& result);
    StreamFigures Figures() const;

  private:
    struct Sample {
        double angleX;  // input camera angle at the frame's centre row
        double angleY;
        double dx;  // warp displacement at the image centre, pixels
        double dy;
        int index;  // result index
    };
    struct Step {
        double captured;  // pixels the captured image moved since the previous frame
        double output;    // pixels the output image moved
    };
    // Steps along one image axis, moved by the gyro angle `angle`; `d` picks the displacement.
    std::vector<Step> Steps(const std::vector<double>& angle, double Sample::*d) const;

    HandMotion m_motion;
    std::vector<Sample> m_samples;
    int m_outside = 0;
    int m_readingOutside = 0;
    double m_maxCorrection = 0.0;
};
