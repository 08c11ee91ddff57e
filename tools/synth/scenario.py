"""Handheld camera scenarios: the true camera rotation over time and the sensor streams it causes.

Conventions (shared with tools/report):
- Rotations are given in the gyro's axes. The gyro is mounted so that, in the camera's own frame
  (x right, y down, z along the optical axis), gyro x points up, gyro y points left and gyro z
  points back out of the lens: `GYRO_TO_CAMERA` below. That is a right-handed mounting; rotating
  about gyro x moves the image sideways, about gyro y up and down, about gyro z rolls it.
- `rotation(t)` is the world-from-gyro rotation at time t (seconds), identity at t = 0; the
  gyro measures the body rate w with dR/dt = R [w]x.
- Times in the log are nanoseconds of one clock (the frame clock); the gyro stamps run ahead of
  it by `gyro_lead_us`, the lag that the tuning's gyro offset corrects.
"""

import numpy as np
from scipy.spatial.transform import Rotation

GYRO_TO_CAMERA = np.array([[0.0, -1.0, 0.0], [-1.0, 0.0, 0.0], [0.0, 0.0, -1.0]])

PRESETS = ("tremor", "walk", "pan", "run")

# A run shakes like a walk with three times its amplitudes: more than the crop margin holds at
# the peaks of the bounce.
RUN_GAIN = 3.0


def rotvec_to_matrix(v):
    """Rotation matrices (..., 3, 3) of an array of rotation vectors (..., 3)."""
    v = np.asarray(v, dtype=float)
    return Rotation.from_rotvec(v.reshape(-1, 3)).as_matrix().reshape(v.shape[:-1] + (3, 3))


def matrix_to_rotvec(r):
    """Rotation vectors (..., 3) of an array of rotation matrices (..., 3, 3)."""
    r = np.asarray(r, dtype=float)
    return Rotation.from_matrix(r.reshape(-1, 3, 3)).as_rotvec().reshape(r.shape[:-2] + (3,))


class BandNoise:
    """A smooth random signal with its power between low_hz and high_hz (falling as 1/f) and
    the given RMS: a fixed sum of sinusoids of random phase, so any time can be evaluated."""

    def __init__(self, rng, low_hz, high_hz, rms, seconds):
        self.freqs = np.linspace(low_hz, high_hz, 48)
        self.amps = rng.uniform(0.7, 1.3, self.freqs.size) / self.freqs
        self.phases = rng.uniform(0.0, 2.0 * np.pi, self.freqs.size)
        grid = np.linspace(0.0, seconds, 4096)
        self.amps *= rms / max(np.std(self._raw(grid)), 1e-12)

    def _raw(self, t):
        return np.sum(self.amps[:, None] *
                      np.sin(2.0 * np.pi * self.freqs[:, None] * t[None, :] +
                             self.phases[:, None]), axis=0)

    def __call__(self, t):
        return self._raw(t)


def smooth_step(t, start, end):
    """0 before start, 1 after end, a cosine ramp of velocity in between (a pan's angle)."""
    u = np.clip((t - start) / (end - start), 0.0, 1.0)
    return u - np.sin(2.0 * np.pi * u) / (2.0 * np.pi)


class Scenario:
    """The true motion of one preset; angles(t) are rotation vectors in gyro axes, radians."""

    def __init__(self, preset, seed, seconds):
        if preset not in PRESETS:
            raise ValueError("unknown preset %r (known: %s)" % (preset, ", ".join(PRESETS)))
        self.preset = preset
        self.seconds = seconds
        self.rng = np.random.default_rng(seed)
        self.components = self._components()

    def _components(self):
        """(axis, function of time) pairs whose sum is the rotation vector."""
        deg = np.pi / 180.0
        rng, seconds = self.rng, self.seconds + 2.0
        gait = RUN_GAIN if self.preset == "run" else 1.0
        tremor = {"tremor": (0.22, 0.22, 0.12), "walk": (0.08, 0.08, 0.05),
                  "pan": (0.15, 0.15, 0.08), "run": (0.08, 0.08, 0.05)}[self.preset]
        parts = [(axis, BandNoise(rng, 2.0, 15.0, gait * rms * deg, seconds))
                 for axis, rms in enumerate(tremor)]
        # the slow wander of a hand, below the stabilisation band
        parts += [(axis, BandNoise(rng, 0.1, 0.6, 0.15 * deg, seconds)) for axis in (0, 1)]
        if self.preset in ("walk", "run"):
            step = rng.uniform(1.8, 2.1)
            for axis, freq, amp in ((1, step, 0.7), (0, step / 2.0, 0.45), (2, step / 2.0, 0.35)):
                phase = rng.uniform(0.0, 2.0 * np.pi)
                parts.append((axis, lambda t, f=freq, a=gait * amp * deg, p=phase:
                              a * np.sin(2.0 * np.pi * f * t + p)))
        if self.preset == "pan":
            end = self.seconds - 1.5
            parts.append((0, lambda t: 24.0 * deg * smooth_step(t, 1.0, end)))
        return parts

    def angles(self, t):
        t = np.atleast_1d(np.asarray(t, dtype=float))
        out = np.zeros((t.size, 3))
        for axis, function in self.components:
            out[:, axis] += function(t)
        return out

    def rotation(self, t):
        return rotvec_to_matrix(self.angles(t))

    def body_rate(self, t, h=2e-4):
        """Gyro-frame angular rate (rad/s) from the rotation by a central difference."""
        r0 = self.rotation(np.asarray(t) - h)
        r1 = self.rotation(np.asarray(t) + h)
        return matrix_to_rotvec(np.swapaxes(r0, -1, -2) @ r1) / (2.0 * h)
