"""Reading a sensor-log folder (tools/synth/README.md) and the replay's results.csv/grids.csv."""

import csv
import os

import numpy as np

GRID_ROWS, GRID_COLS = 27, 35


def read_pairs(path):
    with open(path) as f:
        return {row["key"]: row["value"] for row in csv.DictReader(f)}


def read_table(path):
    """A CSV file as a dict of column name -> numpy array (numbers) or list (text)."""
    with open(path) as f:
        rows = list(csv.DictReader(f))
    table = {}
    for name in (rows[0].keys() if rows else []):
        values = [row[name] for row in rows]
        try:
            table[name] = np.array([float(v) if v != "" else np.nan for v in values])
        except ValueError:
            table[name] = values
    return table


class Clip:
    """The frames of a log with their timing and the ground truth of the synthetic camera."""

    def __init__(self, log_dir):
        self.frames = read_table(os.path.join(log_dir, "frames.csv"))
        self.camera = read_pairs(os.path.join(log_dir, "truth", "camera.csv"))
        truth = read_table(os.path.join(log_dir, "truth", "rotation.csv"))
        self.truth_ns = truth["timestamp_ns"]
        self.truth_angles = np.stack([truth["rx"], truth["ry"], truth["rz"]], axis=1)
        self.focal = float(self.camera["focal_length_px"])
        self.src_size = (int(self.frames["src_width"][0]), int(self.frames["src_height"][0]))
        self.dst_size = (int(self.frames["dst_width"][0]), int(self.frames["dst_height"][0]))
        self.fps = float(self.frames["frame_rate"][0])

    def __len__(self):
        return len(self.frames["index"])

    def angles_at(self, stamps_ns):
        """True rotation vectors (gyro axes) at frame-clock times, by linear interpolation."""
        stamps_ns = np.atleast_1d(stamps_ns)
        return np.stack([np.interp(stamps_ns, self.truth_ns, self.truth_angles[:, k])
                         for k in range(3)], axis=1)


class Replay:
    """The replay's outcome: per call the codes and timing, per output frame its warp grid."""

    def __init__(self, replay_dir):
        self.results = read_table(os.path.join(replay_dir, "results.csv"))
        grids = np.loadtxt(os.path.join(replay_dir, "grids.csv"), delimiter=",", skiprows=1,
                           ndmin=2)
        self.grid_calls = grids[:, 0].astype(int)
        self.grids = grids[:, 2:].reshape(-1, GRID_ROWS, GRID_COLS, 2).astype(np.float32)

    def output_frames(self):
        """(frame index, grid, row of results.csv) of every frame the library put out after its
        delay line filled; each frame once, in order."""
        r = self.results
        by_call = {int(c): i for i, c in enumerate(r["call"])}
        out = []
        for g, call in enumerate(self.grid_calls):
            row = by_call[call]
            if r["is_delay_filling"][row] == 0:
                out.append((int(r["result_index"][row]), self.grids[g], row))
        return out
