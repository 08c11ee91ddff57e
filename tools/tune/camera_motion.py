"""The camera's rotation over a log, at any time of the frame clock: the ground truth of a
synthetic log (truth/rotation.csv), or the gyro integrated for a device log.

Both give world-from-gyro rotation matrices (tools/synth/scenario.py's convention, dR/dt = R [w]x)
for stamps in nanoseconds of the frame clock.
"""

import os
import sys

import numpy as np
from scipy.spatial.transform import Rotation, Slerp

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "report"))
import logdata  # noqa: E402


def has_truth(log_dir):
    return os.path.isfile(os.path.join(log_dir, "truth", "rotation.csv"))


class TruthMotion:
    """The true rotation of a synthetic log, linearly interpolated between its 1 ms rows (as the
    report's renderer takes it)."""

    def __init__(self, log_dir):
        truth = logdata.read_table(os.path.join(log_dir, "truth", "rotation.csv"))
        self.stamps_ns = truth["timestamp_ns"]
        self.angles = np.stack([truth["rx"], truth["ry"], truth["rz"]], axis=1)

    def matrices_at(self, stamps_ns):
        stamps_ns = np.atleast_1d(np.asarray(stamps_ns, dtype=float))
        rotvec = np.stack([np.interp(stamps_ns, self.stamps_ns, self.angles[:, k])
                           for k in range(3)], axis=1)
        return Rotation.from_rotvec(rotvec).as_matrix()


class GyroMotion:
    """The gyro rates integrated into a rotation (midpoint rule between samples), on the frame
    clock: a gyro stamp minus the tuning's gyro offset is the frame-clock time of the sample.
    Between samples the rotation is interpolated spherically; outside the log it is held."""

    def __init__(self, log_dir, gyro_offset_us):
        gyro = logdata.read_table(os.path.join(log_dir, "gyro.csv"))
        stamps = gyro["timestamp_ns"] - gyro_offset_us * 1e3
        rates = np.stack([gyro["x"], gyro["y"], gyro["z"]], axis=1)
        if len(stamps) < 2:
            raise ValueError("%s: fewer than two gyro samples" % log_dir)
        dt = np.diff(stamps) * 1e-9
        steps = Rotation.from_rotvec(0.5 * (rates[1:] + rates[:-1]) * dt[:, None])
        current = Rotation.identity()
        quats = [current.as_quat()]
        for step in steps:
            current = current * step
            quats.append(current.as_quat())
        self.stamps_ns = stamps
        self.slerp = Slerp(stamps, Rotation.from_quat(np.array(quats)))

    def matrices_at(self, stamps_ns):
        stamps_ns = np.clip(np.atleast_1d(np.asarray(stamps_ns, dtype=float)),
                            self.stamps_ns[0], self.stamps_ns[-1])
        return self.slerp(stamps_ns).as_matrix()
