"""Quality figures of a stabilised clip, computed from the measured per-frame image motion.

- residual jitter: RMS (px) of the image path in the 2 to 15 Hz band, and its attenuation (dB)
  against the captured clip;
- slow-motion gain: power of the image path in the 0.15 to 1 Hz band against the captured clip
  (dB; above 0 the output sways more than the camera did);
- ITS-style ratio: peak output over peak input inter-frame rotation (the rotation a frame-to-frame
  motion amounts to at the camera's focal length); a conformance suite passes below 0.7;
- largest output step beyond the captured one: over all frames, how much more the output moved
  from one frame to the next than the captured clip did (px; a jump of the picture shows here);
- pan following: the share of the captured clip's slow (below 2 Hz) displacement that the output
  keeps, and the lag (ms) of the output behind the input found by cross-correlation.

Band filters are zero-phase Butterworth filters (run forward and backward), so a figure's band
edges are soft (half power at the edge) and no band leaks a clip's start and end into the rest.
"""

import numpy as np
from scipy import signal

JITTER_BAND_HZ = (2.0, 15.0)
SLOW_BAND_HZ = (0.15, 1.0)
PAN_BELOW_HZ = 2.0
FILTER_ORDER = 4
MAX_LAG_FRAMES = 45  # 1.5 s at 30 fps


def path_from_steps(steps):
    """Cumulative path (N+1 x 3) from N inter-frame steps; missing steps count as no motion."""
    steps = np.nan_to_num(np.asarray(steps, dtype=float))
    return np.vstack([np.zeros((1, steps.shape[1])), np.cumsum(steps, axis=0)])


def band(values, fps, low=None, high=None):
    """The part of a signal between low and high Hz (None, or a high edge at or beyond the
    Nyquist frequency, leaves that side open)."""
    values = np.asarray(values, dtype=float)
    nyquist = 0.5 * fps
    high = None if high is None or high >= 0.999 * nyquist else high
    if low is None and high is None:
        return values.copy()
    if low is None:
        sos = signal.butter(FILTER_ORDER, high, btype="lowpass", fs=fps, output="sos")
    elif high is None:
        sos = signal.butter(FILTER_ORDER, low, btype="highpass", fs=fps, output="sos")
    else:
        sos = signal.butter(FILTER_ORDER, (low, high), btype="bandpass", fs=fps, output="sos")
    if values.size <= 3 * (2 * len(sos) + 1):
        return np.zeros_like(values)  # too short to filter: no measurable content
    return signal.sosfiltfilt(sos, values)


def band_power(path, fps, low, high):
    x = band(path[:, 0], fps, low, high)
    y = band(path[:, 1], fps, low, high)
    return float(np.mean(x * x + y * y))


def jitter_rms(path, fps):
    return float(np.sqrt(band_power(path, fps, *JITTER_BAND_HZ)))


def slow_gain_db(path_in, path_out, fps):
    """Power of the slow motion (0.15 to 1 Hz) of the output against the input, in dB."""
    p_in = band_power(path_in, fps, *SLOW_BAND_HZ)
    p_out = band_power(path_out, fps, *SLOW_BAND_HZ)
    return 10.0 * np.log10(max(p_out, 1e-12) / max(p_in, 1e-12))


def interframe_rotation(steps, focal):
    """Angle (rad) of the rotation each frame-to-frame motion amounts to."""
    steps = np.nan_to_num(np.asarray(steps, dtype=float))
    return np.sqrt((steps[:, 0] / focal) ** 2 + (steps[:, 1] / focal) ** 2 + steps[:, 2] ** 2)


def step_excess_px(steps_in, steps_out):
    """Largest amount (px) by which an output step exceeds the captured step of that frame."""
    s_in = np.nan_to_num(np.asarray(steps_in, dtype=float))[:, :2]
    s_out = np.nan_to_num(np.asarray(steps_out, dtype=float))[:, :2]
    if len(s_in) == 0:
        return 0.0
    return float(np.max(np.hypot(s_out[:, 0], s_out[:, 1]) - np.hypot(s_in[:, 0], s_in[:, 1])))


def lag_frames(v_in, v_out):
    """Frames by which v_out lags v_in: the peak of their cross-correlation within
    MAX_LAG_FRAMES, refined by a parabola through the peak and its neighbours."""
    corr = signal.correlate(v_out, v_in, mode="full")
    lags = signal.correlation_lags(len(v_out), len(v_in), mode="full")
    keep = np.abs(lags) <= MAX_LAG_FRAMES
    corr, lags = corr[keep], lags[keep]
    best = int(np.argmax(corr))
    shift = float(lags[best])
    if 0 < best < len(lags) - 1:
        a, b, c = corr[best - 1], corr[best], corr[best + 1]
        denominator = a - 2 * b + c
        if denominator != 0:
            shift += 0.5 * (a - c) / denominator
    return shift


def pan_following(path_in, path_out, fps):
    """(kept share of the slow input displacement, lag in ms) along the dominant slow axis, or
    (nan, nan) when the input has no slow motion worth the name (under 20 px)."""
    slow_in = [band(path_in[:, k], fps, high=PAN_BELOW_HZ) for k in (0, 1)]
    slow_out = [band(path_out[:, k], fps, high=PAN_BELOW_HZ) for k in (0, 1)]
    spans = [np.ptp(s) for s in slow_in]
    axis = int(np.argmax(spans))
    if spans[axis] < 20.0:
        return float("nan"), float("nan")
    kept = np.ptp(slow_out[axis]) / spans[axis]
    shift = lag_frames(np.diff(slow_in[axis]), np.diff(slow_out[axis]))
    return float(kept), shift * 1000.0 / fps


def quality(steps_in, steps_out, outside, fps, focal):
    """All figures of one clip from the measured steps of the captured and stabilised frames
    and the per-frame share of output pixels outside the source."""
    path_in, path_out = path_from_steps(steps_in), path_from_steps(steps_out)
    jitter_in, jitter_out = jitter_rms(path_in, fps), jitter_rms(path_out, fps)
    rot_in = interframe_rotation(steps_in, focal)
    rot_out = interframe_rotation(steps_out, focal)
    kept, lag_ms = pan_following(path_in, path_out, fps)
    return {
        "jitter_in_px": jitter_in,
        "jitter_out_px": jitter_out,
        "attenuation_db": 20.0 * np.log10(max(jitter_in, 1e-9) / max(jitter_out, 1e-9)),
        "slow_gain_db": slow_gain_db(path_in, path_out, fps),
        "its_ratio": float(np.max(rot_out) / max(np.max(rot_in), 1e-12)),
        "step_excess_px": step_excess_px(steps_in, steps_out),
        "outside_share": float(np.max(outside)) if len(outside) else 0.0,
        "pan_kept": kept,
        "pan_lag_ms": lag_ms,
    }
