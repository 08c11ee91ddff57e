"""The figures of a clip as table rows: one list for the per-clip report and the demo's table."""

import math

# (label in the report, column head in the demo table, key of figures.json, format)
FIGURES = (
    ("residual jitter RMS, 2-15 Hz (px)", "jitter out px", "jitter_out_px", "%.2f"),
    ("captured jitter RMS, 2-15 Hz (px)", "jitter in px", "jitter_in_px", "%.2f"),
    ("jitter attenuation (dB)", "atten. dB", "attenuation_db", "%.1f"),
    ("ITS-style ratio, peak inter-frame rotation out/in (pass < 0.7)", "ITS ratio",
     "its_ratio", "%.3f"),
    ("share of output pixels outside the source", "outside", "outside_share", "%.4f"),
    ("slow motion kept (pan followed = near 1)", "pan kept", "pan_kept", "%.2f"),
    ("pan lag (ms)", "pan lag ms", "pan_lag_ms", "%.0f"),
    ("largest crop-margin use", "margin use", "margin_use_max", "%.2f"),
    ("CalculateWarpInfo median / max (us)", "call us med/max", None, None),
    ("failed calls", "failed", "failed_calls", "%d"),
)


def cell(q, key, fmt):
    if key is None:
        return "%.0f / %.0f" % (q["call_us_median"], q["call_us_max"])
    value = q[key]
    return "n/a" if isinstance(value, float) and math.isnan(value) else fmt % value
