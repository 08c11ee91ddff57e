"""Quality figures of a stabilised clip, computed from the measured per-frame image motion.

- residual jitter: RMS (px) of the image path in the 2 to 15 Hz band, and its attenuation (dB)
  against the captured clip;
- ITS-style ratio: peak output over peak input inter-frame rotation (the rotation a frame-to-frame
  motion amounts to at the camera's focal length); a conformance suite passes below 0.7;
- pan following: the share of the captured clip's slow (below 2 Hz) displacement that the output
  keeps, and the lag (ms) of the output behind the input found by cross-correlation.
"""

import numpy as np

JITTER_BAND_HZ = (2.0, 15.0)


def path_from_steps(steps):
    """Cumulative path (N+1 x 3) from N inter-frame steps; missing steps count as no motion."""
    steps = np.nan_to_num(np.asarray(steps, dtype=float))
    return np.vstack([np.zeros((1, steps.shape[1])), np.cumsum(steps, axis=0)])


def band(signal, fps, low, high):
    """The part of a signal between low and high Hz. The signal is extended by its mirror image
    first, so that the transform sees no jump where the clip ends and begins (a pan would
    otherwise ring through the whole band)."""
    signal = np.asarray(signal, dtype=float)
    extended = np.concatenate([signal, signal[::-1]])
    spectrum = np.fft.rfft(extended)
    freqs = np.fft.rfftfreq(extended.size, 1.0 / fps)
    spectrum[(freqs < low) | (freqs > high)] = 0.0
    return np.fft.irfft(spectrum, extended.size)[:signal.size]


def jitter_rms(path, fps):
    low, high = JITTER_BAND_HZ
    x = band(path[:, 0], fps, low, high)
    y = band(path[:, 1], fps, low, high)
    return float(np.sqrt(np.mean(x * x + y * y)))


def interframe_rotation(steps, focal):
    """Angle (rad) of the rotation each frame-to-frame motion amounts to."""
    steps = np.nan_to_num(np.asarray(steps, dtype=float))
    return np.sqrt((steps[:, 0] / focal) ** 2 + (steps[:, 1] / focal) ** 2 + steps[:, 2] ** 2)


def pan_following(path_in, path_out, fps):
    """(kept share of the slow input displacement, lag in ms) along the dominant slow axis, or
    (nan, nan) when the input has no slow motion worth the name (under 20 px)."""
    slow_in = [path_in[:, k] - band(path_in[:, k], fps, 2.0, fps) for k in (0, 1)]
    slow_out = [path_out[:, k] - band(path_out[:, k], fps, 2.0, fps) for k in (0, 1)]
    spans = [np.ptp(s) for s in slow_in]
    axis = int(np.argmax(spans))
    if spans[axis] < 20.0:
        return float("nan"), float("nan")
    kept = np.ptp(slow_out[axis]) / spans[axis]
    v_in, v_out = np.diff(slow_in[axis]), np.diff(slow_out[axis])
    lags = np.arange(-45, 46)  # up to 1.5 s at 30 fps
    corr = [np.dot(v_in[max(0, -l):len(v_in) - max(0, l)], v_out[max(0, l):len(v_out) +
                   min(0, l)]) for l in lags]
    best = int(np.argmax(corr))
    shift = float(lags[best])
    if 0 < best < len(lags) - 1:  # parabola through the peak and its neighbours
        a, b, c = corr[best - 1], corr[best], corr[best + 1]
        denominator = a - 2 * b + c
        if denominator != 0:
            shift += 0.5 * (a - c) / denominator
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
        "its_ratio": float(np.max(rot_out) / max(np.max(rot_in), 1e-12)),
        "outside_share": float(np.max(outside)) if len(outside) else 0.0,
        "pan_kept": kept,
        "pan_lag_ms": lag_ms,
    }
