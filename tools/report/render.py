"""Renders the captured frames of a planar textured scene at infinity as the moving
rolling-shutter camera sees it: every image row is exposed at its own time, so it sees the
scene with the camera rotation of that time (camera model and axes: tools/synth/scenario.py)."""

import os
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "synth"))
import scenario  # noqa: E402

SCENE_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scene.jpg")


def intrinsics(focal, width, height):
    return np.array([[focal, 0.0, width / 2.0], [0.0, focal, height / 2.0], [0.0, 0.0, 1.0]])


class RollingShutterCamera:
    def __init__(self, clip, scene_path=SCENE_PATH):
        self.clip = clip
        self.scene = cv2.imread(scene_path, cv2.IMREAD_COLOR)
        if self.scene is None:
            raise IOError("cannot read the scene texture " + scene_path)
        width, height = clip.src_size
        self.k_inv = np.linalg.inv(intrinsics(clip.focal, width, height))
        th, tw = self.scene.shape[:2]
        # The texture is seen by a rest camera looking at the middle of the clip's motion, with
        # a focal length that keeps the whole motion inside it.
        self.k_scene = intrinsics(0.7 * tw / 1.6, tw, th)
        mean = clip.truth_angles.mean(axis=0)
        m = scenario.GYRO_TO_CAMERA
        self.reference = (m @ scenario.rotvec_to_matrix(mean) @ m.T).T
        self.u = np.arange(width, dtype=np.float64)

    def row_times_ns(self, frame):
        """Mid-exposure time of every row: the first row is read out at the frame stamp, the
        rows follow over the readout time, each exposed for the exposure before its readout."""
        f = self.clip.frames
        height = self.clip.src_size[1]
        readout_ns = f["readout_ms"][frame] * 1e6
        exposure_ns = f["exposure_us"][frame] * 1e3
        rows = np.arange(height, dtype=np.float64)
        return f["timestamp_ns"][frame] + readout_ns * rows / height - 0.5 * exposure_ns

    def row_homographies(self, frame):
        m = scenario.GYRO_TO_CAMERA
        rotations = scenario.rotvec_to_matrix(self.clip.angles_at(self.row_times_ns(frame)))
        camera = m @ rotations @ m.T  # world-from-camera per row, camera axes
        return self.k_scene @ self.reference @ camera @ self.k_inv

    def capture(self, frame):
        h = self.row_homographies(frame)
        v = np.arange(h.shape[0], dtype=np.float64)[:, None]
        u = self.u[None, :]
        coords = [h[:, k, 0, None] * u + h[:, k, 1, None] * v + h[:, k, 2, None]
                  for k in range(3)]
        map_x = (coords[0] / coords[2]).astype(np.float32)
        map_y = (coords[1] / coords[2]).astype(np.float32)
        return cv2.remap(self.scene, map_x, map_y, cv2.INTER_LINEAR,
                         borderMode=cv2.BORDER_REFLECT)
