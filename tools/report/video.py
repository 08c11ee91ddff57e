"""A side-by-side preview video (captured | stabilised), encoded by ffmpeg from raw frames."""

import shutil
import subprocess

import cv2
import numpy as np


class PreviewVideo:
    def __init__(self, path, tile_size, fps, scale=0.5):
        w, h = tile_size
        self.tile = (int(w * scale) // 2 * 2, int(h * scale) // 2 * 2)
        self.process = None
        if shutil.which("ffmpeg") is None:
            return
        size = "%dx%d" % (2 * self.tile[0], self.tile[1])
        self.process = subprocess.Popen(
            ["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s",
             size, "-r", str(fps), "-i", "-", "-c:v", "libx264", "-preset", "veryfast",
             "-pix_fmt", "yuv420p", "-crf", "24", path], stdin=subprocess.PIPE)

    def add(self, captured, stabilised):
        if self.process is None:
            return
        left = cv2.resize(captured, self.tile, interpolation=cv2.INTER_AREA)
        right = cv2.resize(stabilised, self.tile, interpolation=cv2.INTER_AREA)
        self.process.stdin.write(np.ascontiguousarray(np.hstack([left, right])).tobytes())

    def close(self):
        if self.process is not None:
            self.process.stdin.close()
            self.process.wait()
        return self.process is not None
