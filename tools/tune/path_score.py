"""The fast path score of one replay: figures of the stabilised camera path computed from the
replay's warp grids and the camera's rotation alone, without rendering a frame.

Per output frame the grid says which captured-frame position the output centre shows; the row
of that position was exposed at its own time, when the camera had the rotation the motion
source gives (ground truth or the integrated gyro). The scene direction seen there, as an angle
from a fixed reference view times the focal length, is the stabilised path (px); the same at the
captured frame's centre is the captured path. Both are the motion of the picture at the centre
(the opposite of the view direction's), which the report measures by tracking features there.

From the two paths, with the report's own filters (tools/report/figures.py):
- jitter_out_px / jitter_in_px: RMS in the 2 to 15 Hz band;
- slow_gain_db: power of the 0.15 to 1 Hz motion against the captured path;
- lag_ms: lag of the output's slow motion (below LAG_BELOW_HZ: a hand's wander, a pan)
  behind the captured one along the dominant slow axis, by cross-correlation as the report
  finds a pan's lag; None when the captured slow motion spans under MIN_SLOW_SPAN_PX. (The
  report's 2 Hz edge lets a tremor's lowest part, which the output rightly drops, into both
  signals; below 0.6 Hz the lag is the path's lag at the motion it should keep.)
- step_excess_px: the largest output step beyond the captured step of that frame (a jump);
- margin_use_max: the largest displacement of the output window against the plain centre crop
  as a share of the crop margin (the grid is bilinear between its points, so the largest value
  over the window lies at a corner of a grid cell cut by the window);
- failed_share: failed calls and solves that failed or hit the iteration limit, per frame.
"""

import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "report"))
sys.path.insert(0, os.path.join(HERE, "..", "synth"))
import figures  # noqa: E402
import logdata  # noqa: E402
import scenario  # noqa: E402
from warp import grid_geometry, interpolation_weights, reference_grid  # noqa: E402

GRID_ROWS, GRID_COLS = logdata.GRID_ROWS, logdata.GRID_COLS
CENTRE = (GRID_ROWS // 2, GRID_COLS // 2)  # the grid point at the source's centre
LAG_BELOW_HZ = 0.6
MIN_SLOW_SPAN_PX = 2.0
# Solver statuses of a solve that reached its tolerance (solved, solved inaccurately).
GOOD_SOLVES = (1, 2)


class Frames:
    """The timing and sizes of a log's frames (frames.csv)."""

    def __init__(self, log_dir):
        self.table = logdata.read_table(os.path.join(log_dir, "frames.csv"))
        t = self.table
        self.src_size = (int(t["src_width"][0]), int(t["src_height"][0]))
        self.dst_size = (int(t["dst_width"][0]), int(t["dst_height"][0]))
        self.fps = float(t["frame_rate"][0])

    def row_times_ns(self, frames, rows):
        """Mid-exposure time of the given rows of the given frames (the renderer's timing: the
        first row is read out at the frame stamp, each row exposed before its readout)."""
        t = self.table
        height = self.src_size[1]
        return (t["timestamp_ns"][frames] + t["readout_ms"][frames] * 1e6 * rows / height -
                0.5 * t["exposure_us"][frames] * 1e3)


def picture_path(frames, motion, focal, frame_index, points):
    """(N, 2) path (px) of the picture at the captured positions `points` (N, 2) of the frames
    `frame_index` (N): minus the focal length times the horizontal and vertical angle of the
    scene direction seen there, from the view at the first point."""
    width, height = frames.src_size
    times = frames.row_times_ns(frame_index, points[:, 1])
    m = scenario.GYRO_TO_CAMERA
    world = m @ motion.matrices_at(times) @ m.T  # world-from-camera per point, camera axes
    rays = np.c_[(points[:, 0] - width / 2.0) / focal, (points[:, 1] - height / 2.0) / focal,
                 np.ones(len(points))]
    seen = np.einsum("nij,nj->ni", world, rays)
    seen = seen @ world[0]  # in the first view's axes: world[0].T @ ray per row
    azimuth = np.arctan2(seen[:, 0], seen[:, 2])
    elevation = np.arctan2(seen[:, 1], np.hypot(seen[:, 0], seen[:, 2]))
    return -focal * np.stack([azimuth, elevation], axis=1)


def window_positions(offset, length, source, points):
    """Where a bilinear grid can peak inside the window [offset, offset + length - 1] along one
    axis: the window's two ends and every grid point between them."""
    step, grid_offset = grid_geometry(source, points)
    inside = step * np.arange(points) - grid_offset
    last = offset + length - 1
    inner = inside[(inside > offset) & (inside < last)]
    return np.concatenate([[offset], inner, [last]]).astype(np.float64)


def margin_use(grids, src_size, dst_size):
    """Largest share of the crop margin the output window is moved by, per frame (F,)."""
    (sw, sh), (dw, dh) = src_size, dst_size
    ox, oy = (sw - dw) // 2, (sh - dh) // 2
    xs = window_positions(ox, dw, sw, GRID_COLS)
    ys = window_positions(oy, dh, sh, GRID_ROWS)
    (r0, fr), (c0, fc) = (interpolation_weights(ys, sh, GRID_ROWS),
                          interpolation_weights(xs, sw, GRID_COLS))
    g = np.asarray(grids, dtype=np.float64) - reference_grid(src_size)[None]
    by_row = g[:, r0] * (1.0 - fr)[None, :, None, None] + g[:, r0 + 1] * fr[None, :, None, None]
    at = (by_row[:, :, c0] * (1.0 - fc)[None, None, :, None] +
          by_row[:, :, c0 + 1] * fc[None, None, :, None])
    shift_x = np.max(np.abs(at[..., 0]), axis=(1, 2)) / max(ox, 1)
    shift_y = np.max(np.abs(at[..., 1]), axis=(1, 2)) / max(oy, 1)
    return np.maximum(shift_x, shift_y)


def slow_lag_ms(path_in, path_out, fps):
    """Lag (ms) of the output's slow motion behind the captured one along the dominant slow
    axis; None when the captured slow motion spans under MIN_SLOW_SPAN_PX (no figure is ever
    NaN, so the results stay plain JSON)."""
    below = LAG_BELOW_HZ
    slow_in = [figures.band(path_in[:, k], fps, high=below) for k in (0, 1)]
    slow_out = [figures.band(path_out[:, k], fps, high=below) for k in (0, 1)]
    spans = [np.ptp(s) for s in slow_in]
    axis = int(np.argmax(spans))
    if spans[axis] < MIN_SLOW_SPAN_PX:
        return None
    shift = figures.lag_frames(np.diff(slow_in[axis]), np.diff(slow_out[axis]))
    return float(shift * 1000.0 / fps)


def failed_share(results, solver_statuses):
    """Failed calls plus solves that failed or hit the iteration limit, per frame."""
    calls = len(results["code"])
    failed_calls = int(np.count_nonzero(results["code"] != 0))
    statuses = np.asarray(solver_statuses if solver_statuses is not None else [], dtype=int)
    bad_solves = int(np.count_nonzero(~np.isin(statuses, GOOD_SOLVES)))
    return (failed_calls + bad_solves) / float(max(calls, 1)), failed_calls


def score(log_dir, replay_dir, motion, focal, solver_statuses=None):
    """The figures of one replay (dict); `valid` is False when it put out too few frames."""
    frames = Frames(log_dir)
    try:
        replay = logdata.Replay(replay_dir)
    except (ValueError, IndexError, KeyError):
        return {"valid": False, "frames_out": 0, "failed_share": 1.0, "failed_calls": -1}
    outputs = replay.output_frames()
    share, failed_calls = failed_share(replay.results, solver_statuses)
    if len(outputs) < 2:
        return {"valid": False, "frames_out": len(outputs), "failed_share": 1.0,
                "failed_calls": failed_calls}
    index = np.array([frame for frame, _, _ in outputs])
    grids = np.stack([grid for _, grid, _ in outputs])
    width, height = frames.src_size
    centre_in = np.tile([width / 2.0, height / 2.0], (len(index), 1))
    centre_out = grids[:, CENTRE[0], CENTRE[1], :].astype(np.float64)
    both = picture_path(frames, motion, focal, np.r_[index, index], np.r_[centre_in, centre_out])
    path_in, path_out = both[:len(index)], both[len(index):]
    path_in, path_out = path_in - path_in[0], path_out - path_in[0]
    fps = frames.fps
    jitter_in, jitter_out = figures.jitter_rms(path_in, fps), figures.jitter_rms(path_out, fps)
    return {
        "valid": True,
        "frames_out": len(index),
        "jitter_in_px": jitter_in,
        "jitter_out_px": jitter_out,
        "attenuation_db": 20.0 * np.log10(max(jitter_in, 1e-9) / max(jitter_out, 1e-9)),
        "slow_gain_db": figures.slow_gain_db(path_in, path_out, fps),
        "lag_ms": slow_lag_ms(path_in, path_out, fps),
        "step_excess_px": figures.step_excess_px(np.diff(path_in, axis=0),
                                                 np.diff(path_out, axis=0)),
        "margin_use_max": float(np.max(margin_use(grids, frames.src_size, frames.dst_size))),
        "failed_share": share,
        "failed_calls": failed_calls,
    }
