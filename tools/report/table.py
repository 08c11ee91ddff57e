"""The figures of a clip as table rows: one list for the per-clip report and the demo's table."""

import math

# What the two yardstick rows are.
PEER = ("peer: an image-only stabiliser (ffmpeg vid.stab, 31-frame window, no zoom, the same "
        "output crop)")
IDEAL = ("ideal: the true camera path low-passed without delay (0.8 Hz), warped through the "
         "same renderer")

# (label in the report, column head in the demo table, key of figures.json, format)
FIGURES = (
    ("residual jitter RMS, 2-15 Hz (px)", "jitter out px", "jitter_out_px", "%.2f"),
    ("captured jitter RMS, 2-15 Hz (px)", "jitter in px", "jitter_in_px", "%.2f"),
    ("jitter attenuation (dB)", "atten. dB", "attenuation_db", "%.1f"),
    ("slow-motion gain, 0.15-1 Hz (dB, above 0: sways more than the camera)", "slow dB",
     "slow_gain_db", "%+.1f"),
    ("ITS-style ratio, peak inter-frame rotation out/in (pass < 0.7)", "ITS ratio",
     "its_ratio", "%.3f"),
    ("largest output step beyond the captured one (px)", "step+ px", "step_excess_px", "%.1f"),
    ("share of output pixels outside the source", "outside", "outside_share", "%.4f"),
    ("slow motion kept (pan followed = near 1)", "pan kept", "pan_kept", "%.2f"),
    ("pan lag (ms)", "pan lag ms", "pan_lag_ms", "%.0f"),
    ("largest crop-margin use", "margin use", "margin_use_max", "%.2f"),
    ("CalculateWarpInfo median / max (us)", "call us med/max", None, None),
    ("failed calls", "failed", "failed_calls", "%d"),
)


def cell(q, key, fmt):
    """One figure as text; n/a when the row has no such figure."""
    if q is None:
        return "n/a"
    if key is None:
        if "call_us_median" not in q:
            return "n/a"
        return "%.0f / %.0f" % (q["call_us_median"], q["call_us_max"])
    value = q.get(key)
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return "n/a"
    return fmt % value
