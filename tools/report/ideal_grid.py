#!/usr/bin/python3
"""Writes the warp grids a perfect stabiliser would return for a synthetic log, in the replay's
format (results.csv, grids.csv): every output frame is seen from a camera held still at the
clip's mean rotation, with the rolling-shutter readout undone, optionally with a known residual
shake added. A yardstick for the report and the fixture of its tests.

    ideal_grid.py LOG_DIR OUT_DIR [--residual-px A] [--residual-hz F]
"""

import argparse
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import logdata  # noqa: E402
from render import RollingShutterCamera  # noqa: E402
from warp import reference_grid  # noqa: E402


def ideal_grid(camera, frame, residual=(0.0, 0.0)):
    """Captured-frame position of every grid point of the still, rolling-shutter-free view."""
    clip = camera.clip
    width, height = clip.src_size
    rows = camera.row_homographies(frame)  # scene-from-captured-pixel per captured row
    # The still view: the rest camera of the scene texture, seen with the clip's own lens.
    q = reference_grid(clip.src_size).reshape(-1, 2).astype(np.float64) + residual
    scene = np.c_[q, np.ones(len(q))] @ (camera.k_scene @ camera.k_inv).T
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
    parser.add_argument("--residual-px", type=float, default=0.0)
    parser.add_argument("--residual-hz", type=float, default=5.0)
    args = parser.parse_args()
    clip = logdata.Clip(args.log_dir)
    camera = RollingShutterCamera(clip)
    grids = {}
    for frame in range(len(clip)):
        phase = 2.0 * np.pi * args.residual_hz * frame / clip.fps
        grids[frame] = ideal_grid(camera, frame, (args.residual_px * np.sin(phase), 0.0))
    write_replay(args.out_dir, clip, grids)
    return 0


if __name__ == "__main__":
    sys.exit(main())
