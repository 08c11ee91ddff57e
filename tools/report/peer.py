"""The image-only peer: Debian ffmpeg's vid.stab filters (vidstabdetect, then vidstabtransform)
on the rendered captured clip, with a 31-frame smoothing window (15 frames each side), no zoom,
and the same centred output crop as the library's stabilised frames.

The captured frames are stored in a near-lossless file once; the second pass also runs on a
white clip of the same size with the same transforms, so that the pixels it fills from outside
the source (black) are counted.
"""

import os
import shutil
import subprocess

import numpy as np

SMOOTHING = 15  # frames on each side: a 31-frame window
TRANSFORM = ("vidstabtransform=input={trf}:smoothing=%d:zoom=0:optzoom=0:crop=black:"
             "interpol=bilinear" % SMOOTHING)


def available():
    if shutil.which("ffmpeg") is None:
        return False
    filters = subprocess.run(["ffmpeg", "-hide_banner", "-filters"], capture_output=True,
                             text=True).stdout
    return "vidstabdetect" in filters and "vidstabtransform" in filters


class CapturedClip:
    """Collects the captured frames (BGR, full source size) in a high-quality H.264 file."""

    def __init__(self, path, size, fps):
        self.path, self.size, self.fps = path, size, fps
        self.process = subprocess.Popen(
            ["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s",
             "%dx%d" % size, "-r", str(fps), "-i", "-", "-c:v", "libx264", "-preset", "veryfast",
             "-crf", "8", "-pix_fmt", "yuv444p", path], stdin=subprocess.PIPE)

    def add(self, frame):
        self.process.stdin.write(np.ascontiguousarray(frame).tobytes())

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def _frames(command, size, channels):
    """The raw frames ffmpeg writes to its standard output, one array per frame."""
    width, height = size
    process = subprocess.Popen(command, stdout=subprocess.PIPE)
    frame_bytes = width * height * channels
    try:
        while True:
            data = process.stdout.read(frame_bytes)
            if len(data) < frame_bytes:
                break
            yield np.frombuffer(data, np.uint8).reshape(height, width, channels)
    finally:  # also when the reader stops early
        process.stdout.close()
        if process.poll() is None:
            process.kill()
        process.wait()


def stabilise(captured_path, work_dir, size, fps, count):
    """Runs both passes; yields (stabilised BGR frame, its mask of pixels from outside the
    source) per frame, at the full source size."""
    trf = os.path.join(work_dir, "peer.trf")
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", captured_path, "-vf",
                    "vidstabdetect=result=%s" % trf, "-f", "null", "-"],
                   check=True)
    transform = TRANSFORM.format(trf=trf)
    out = _frames(["ffmpeg", "-loglevel", "error", "-i", captured_path, "-vf", transform, "-f",
                   "rawvideo", "-pix_fmt", "bgr24", "-"], size, 3)
    white = _frames(["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                     "color=white:s=%dx%d:r=%s" % (size[0], size[1], fps), "-frames:v",
                     str(count), "-vf", transform, "-f", "rawvideo", "-pix_fmt", "gray", "-"],
                    size, 1)
    try:
        for frame, mask in zip(out, white):
            yield frame, mask[..., 0] < 128
    finally:
        out.close()
        white.close()
