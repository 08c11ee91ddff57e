#!/usr/bin/python3
"""Writes the warp grids a perfect stabiliser would return for a synthetic log, in the replay's
format (results.csv, grids.csv): every output frame is seen from a camera held still at the
clip's mean rotation (or, with --low-pass-hz, moving along the true path low-passed without
delay), with the rolling-shutter readout undone, optionally with a known residual shake added. A
yardstick for the report and the fixture of its tests.

    ideal_grid.py LOG_DIR OUT_DIR [--low-pass-hz F] [--residual-px A] [--residual-hz F]
"""

import argparse
import os
import sys

import numpy as np
from scipy import signal

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import logdata  # noqa: E402
from render import RollingShutterCamera  # noqa: E402
import scenario  # noqa: E402  (tools/synth, on the path through render)
from warp import reference_grid  # noqa: E402

# The offline ideal's low-pass: a zero-phase Butterworth filter of this order (run forward and
# backward) at this cut-off keeps the slow motion of a hand or a pan and removes the 2 Hz bounce
# of a walk by about 30 dB.
IDEAL_LOW_PASS_HZ = 0.8
IDEAL_ORDER = 4


def smoothed_view_angles(clip, low_pass_hz=IDEAL_LOW_PASS_HZ):
    """Per frame, the true rotation at the frame's centre row, low-passed without delay."""
    f = clip.frames
    centre = (f["timestamp_ns"] + 0.5 * f["readout_ms"] * 1e6 - 0.5 * f["exposure_us"] * 1e3)
    angles = clip.angles_at(centre)
    sos = signal.butter(IDEAL_ORDER, low_pass_hz, btype="lowpass", fs=clip.fps, output="sos")
    return signal.sosfiltfilt(sos, angles, axis=0)


def ideal_grid(camera, frame, residual=(0.0, 0.0), view_angles=None):
    """Captured-frame position of every grid point of the rolling-shutter-free view from the
    rest camera (the clip's mean rotation) or, when given, the rotation `view_angles`."""
    clip = camera.clip
    width, height = clip.src_size
    rows = camera.row_homographies(frame)  # scene-from-captured-pixel per captured row
    # The view, seen with the clip's own lens: scene from view pixel.
    if view_angles is None:
        view = camera.k_scene @ camera.k_inv
    else:
        m = scenario.GYRO_TO_CAMERA
        view = (camera.k_scene @ camera.reference @ m @ scenario.rotvec_to_matrix(view_angles) @
                m.T @ camera.k_inv)
    q = reference_grid(clip.src_size).reshape(-1, 2).astype(np.float64) + residual
    scene = np.c_[q, np.ones(len(q))] @ view.T
    row = np.full(len(q), height / 2.0)
    for _ in range(4):  # the row a point lands in decides the camera rotation it is seen with
        r = np.clip(np.round(row).astype(int), 0, height - 1)
        p = np.einsum("nij,nj->ni", np.linalg.inv(rows[r]), scene)
        p = p[:, :2] / p[:, 2:3]
        row = p[:, 1]
    return p.reshape(27, 35, 2).astype(np.float32)


def write_replay(out_dir, clip, grids_by_frame):
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "results.csv"), "w") as f:
        f.write("call,frame_index,code,call_us,result_index,is_delay_filling\n")
        for call, frame in enumerate(grids_by_frame):
            f.write("%d,%d,0,0,%d,0\n" % (call, frame, frame))
    with open(os.path.join(out_dir, "grids.csv"), "w") as f:
        f.write("call,result_index," + ",".join("x%d,y%d" % (i, i) for i in range(945)) + "\n")
        for call, (frame, grid) in enumerate(grids_by_frame.items()):
            f.write("%d,%d," % (call, frame) + ",".join("%.4f" % v for v in grid.ravel()) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("log_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--low-pass-hz", type=float, default=None)
    parser.add_argument("--residual-px", type=float, default=0.0)
    parser.add_argument("--residual-hz", type=float, default=5.0)
    args = parser.parse_args()
    clip = logdata.Clip(args.log_dir)
    camera = RollingShutterCamera(clip)
    views = (smoothed_view_angles(clip, args.low_pass_hz) if args.low_pass_hz is not None
             else [None] * len(clip))
    grids = {}
    for frame in range(len(clip)):
        phase = 2.0 * np.pi * args.residual_hz * frame / clip.fps
        grids[frame] = ideal_grid(camera, frame, (args.residual_px * np.sin(phase), 0.0),
                                  views[frame])
    write_replay(args.out_dir, clip, grids)
    return 0


if __name__ == "__main__":
    sys.exit(main())
