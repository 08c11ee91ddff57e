"""Applies the library's warp grid to a captured frame.

The grid holds, for each of its 27 x 35 points laid regularly over the EIS source image (one
step beyond the image on every side), the position in the captured frame that the stabilised
image shows at that point. The stabilised output is the destination window centred in the
source: output pixel (a, b) is grid position (a + offset_x, b + offset_y), read from the captured
frame at the grid's value there, bilinearly interpolated between the grid points.
"""

import cv2
import numpy as np

OUTSIDE_COLOUR = (255, 0, 255)  # shows pixels the warp would take from outside the source


def grid_geometry(length, points):
    """Step and offset of the grid along one axis: point k lies at step * k - offset."""
    step = np.float32(length) / np.float32(points - 3)
    offset = (step * np.float32(points - 1) - np.float32(length)) / np.float32(2.0)
    return float(step), float(offset)


def interpolation_weights(positions, length, points):
    """For source positions along one axis: the lower grid point of each and the weight of the
    upper one (linear interpolation between the two)."""
    step, offset = grid_geometry(length, points)
    index = (np.asarray(positions, dtype=np.float64) + offset) / step
    low = np.clip(np.floor(index).astype(int), 0, points - 2)
    return low, (index - low)


class GridWarp:
    """Turns grids into full-resolution sampling maps for one source/destination size."""

    def __init__(self, src_size, dst_size):
        (sw, sh), (dw, dh) = src_size, dst_size
        self.src_size, self.dst_size = src_size, dst_size
        self.offset = ((sw - dw) // 2, (sh - dh) // 2)
        self.rows = interpolation_weights(np.arange(dh) + self.offset[1], sh, 27)
        self.cols = interpolation_weights(np.arange(dw) + self.offset[0], sw, 35)

    def _interpolate(self, values):
        (r0, fr), (c0, fc) = self.rows, self.cols
        v = values.astype(np.float64)
        by_row = v[r0] * (1.0 - fr)[:, None] + v[r0 + 1] * fr[:, None]  # (dh, 35)
        return (by_row[:, c0] * (1.0 - fc)[None, :] + by_row[:, c0 + 1] * fc[None, :])

    def maps(self, grid):
        """grid: (27, 35, 2) captured-frame positions -> (map_x, map_y) of the output size."""
        return (self._interpolate(grid[..., 0]).astype(np.float32),
                self._interpolate(grid[..., 1]).astype(np.float32))

    def apply(self, captured, maps):
        """The stabilised output frame and the share of its pixels read from outside."""
        map_x, map_y = maps
        out = cv2.remap(captured, map_x, map_y, cv2.INTER_LINEAR,
                        borderMode=cv2.BORDER_CONSTANT, borderValue=OUTSIDE_COLOUR)
        return out, outside_share(map_x, map_y, self.src_size)

    def margin_use(self, maps):
        """Largest displacement of the output against the plain centre crop, as a share of the
        crop margin, horizontally and vertically."""
        map_x, map_y = maps
        dh, dw = map_x.shape
        ref_x = np.arange(dw)[None, :] + self.offset[0]
        ref_y = np.arange(dh)[:, None] + self.offset[1]
        return (float(np.max(np.abs(map_x - ref_x))) / max(self.offset[0], 1),
                float(np.max(np.abs(map_y - ref_y))) / max(self.offset[1], 1))

    def centre_crop(self, captured):
        (dw, dh), (ox, oy) = self.dst_size, self.offset
        return captured[oy:oy + dh, ox:ox + dw]


def outside_share(map_x, map_y, src_size):
    width, height = src_size
    outside = (map_x < 0) | (map_y < 0) | (map_x > width - 1) | (map_y > height - 1)
    return float(np.mean(outside))


def reference_grid(src_size, shift=(0.0, 0.0)):
    """The unwarped grid positions, moved by `shift`: what a still camera gets back."""
    width, height = src_size
    sx, ox = grid_geometry(width, 35)
    sy, oy = grid_geometry(height, 27)
    xs = sx * np.arange(35) - ox + shift[0]
    ys = sy * np.arange(27) - oy + shift[1]
    grid = np.zeros((27, 35, 2), np.float32)
    grid[..., 0] = xs[None, :]
    grid[..., 1] = ys[:, None]
    return grid
