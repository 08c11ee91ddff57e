"""Inter-frame image motion measured by tracking features: corners found in one frame are
followed into the next (pyramidal Lucas-Kanade, checked forward and backward) and a rotation,
scale and translation is fitted to the pairs with RANSAC.

Only corners in a band around the centre row are used: a rolling-shutter frame is not one rigid
image (each row saw the camera at another time), and the centre row is the one whose time the
stabiliser's frame matrix stands for. Over the whole height the fit mixes the rows' motions
(readout skew reads as roll) and errs by about a pixel per frame; in the band by a fifth.
"""

import cv2
import numpy as np


class MotionTracker:
    """Feed frames in order; each call after the first gives the motion from the previous
    frame: (dx, dy) of the image centre in pixels and the roll in radians."""

    def __init__(self, border=24, band=0.12):
        self.border = border
        self.band = band  # half height of the band, as a share of the frame height
        self.previous = None

    def _features(self, gray):
        mask = np.zeros_like(gray)
        b, h = self.border, gray.shape[0]
        mask[int(h * (0.5 - self.band)):int(h * (0.5 + self.band)), b:-b] = 255
        return cv2.goodFeaturesToTrack(gray, maxCorners=500, qualityLevel=0.01, minDistance=10,
                                       mask=mask, blockSize=7)

    def step(self, frame):
        gray = cv2.cvtColor(frame, cv2.COLOR_BGR2GRAY) if frame.ndim == 3 else frame
        previous, self.previous = self.previous, gray
        if previous is None:
            return None
        return measure_motion(previous, gray, self._features(previous))


def measure_motion(previous, current, points):
    if points is None or len(points) < 8:
        return (np.nan, np.nan, np.nan)
    lk = dict(winSize=(21, 21), maxLevel=3,
              criteria=(cv2.TERM_CRITERIA_EPS | cv2.TERM_CRITERIA_COUNT, 30, 0.01))
    forward, status, _ = cv2.calcOpticalFlowPyrLK(previous, current, points, None, **lk)
    backward, status_back, _ = cv2.calcOpticalFlowPyrLK(current, previous, forward, None, **lk)
    error = np.linalg.norm((backward - points).reshape(-1, 2), axis=1)
    good = (status.ravel() == 1) & (status_back.ravel() == 1) & (error < 0.5)
    if np.count_nonzero(good) < 8:
        return (np.nan, np.nan, np.nan)
    model, _ = cv2.estimateAffinePartial2D(points[good], forward[good], method=cv2.RANSAC,
                                           ransacReprojThreshold=1.0)
    if model is None:
        return (np.nan, np.nan, np.nan)
    height, width = previous.shape[:2]
    centre = np.array([width / 2.0, height / 2.0])
    moved = model[:, :2] @ centre + model[:, 2]
    return (moved[0] - centre[0], moved[1] - centre[1], np.arctan2(model[1, 0], model[0, 0]))
