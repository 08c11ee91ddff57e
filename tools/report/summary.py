#!/usr/bin/python3
"""Collects the figures.json of every preset under a demo folder into one table: written to
DEMO_DIR/report.md and printed, followed by a one-line smoothness figure.

    summary.py DEMO_DIR PRESET...
"""

import json
import math
import os
import sys

COLUMNS = (
    ("preset", "preset", "%s"),
    ("jitter out px", "jitter_out_px", "%.2f"),
    ("jitter in px", "jitter_in_px", "%.2f"),
    ("atten. dB", "attenuation_db", "%.1f"),
    ("ITS ratio", "its_ratio", "%.3f"),
    ("outside", "outside_share", "%.4f"),
    ("pan kept", "pan_kept", "%.2f"),
    ("pan lag ms", "pan_lag_ms", "%.0f"),
    ("margin use", "margin_use_max", "%.2f"),
    ("call us med/max", None, None),
    ("failed", "failed_calls", "%d"),
)


def cell(q, key, fmt):
    if key is None:
        return "%.0f/%.0f" % (q["call_us_median"], q["call_us_max"])
    value = q[key]
    return "n/a" if isinstance(value, float) and math.isnan(value) else fmt % value


def main():
    demo_dir, presets = sys.argv[1], sys.argv[2:]
    rows = []
    for preset in presets:
        with open(os.path.join(demo_dir, preset, "figures.json")) as f:
            rows.append(json.load(f))
    table = [[name for name, _, _ in COLUMNS]]
    table += [[cell(q, key, fmt) for _, key, fmt in COLUMNS] for q in rows]
    widths = [max(len(r[k]) for r in table) for k in range(len(COLUMNS))]
    for r in table:
        print("  " + "  ".join(v.rjust(w) for v, w in zip(r, widths)))
    with open(os.path.join(demo_dir, "report.md"), "w") as f:
        f.write("# Stabilisation demo\n\nFigures measured by tracking features in the rendered "
                "frames; per preset details in <preset>/report.md.\n\n")
        f.write("| " + " | ".join(table[0]) + " |\n|" + "---|" * len(COLUMNS) + "\n")
        for r in table[1:]:
            f.write("| " + " | ".join(r) + " |\n")
    first = rows[0]
    print("smoothness (%s): ITS-style ratio %.3f (passes below 0.7), residual jitter %.2f px, "
          "%.1f dB below the captured clip, %.4f of the output outside the source" %
          (first["preset"], first["its_ratio"], first["jitter_out_px"],
           first["attenuation_db"], first["outside_share"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
