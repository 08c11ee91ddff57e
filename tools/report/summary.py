#!/usr/bin/python3
"""Collects the figures.json of every preset under a demo folder into one table, the library's
row beside the image-only peer's and the offline ideal's: written to DEMO_DIR/report.md and
printed, followed by a one-line smoothness figure.

    summary.py DEMO_DIR PRESET...
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from table import FIGURES, IDEAL, PEER, cell  # noqa: E402

ROWS = ("library", "peer", "ideal")


def main():
    demo_dir, presets = sys.argv[1], sys.argv[2:]
    clips = []
    for preset in presets:
        with open(os.path.join(demo_dir, preset, "figures.json")) as f:
            clips.append(json.load(f))
    columns = (("preset", "preset", "%s"), ("row", "row", "%s")) + tuple(
        (h, k, f) for _, h, k, f in FIGURES)
    table = [[head for head, _, _ in columns]]
    for q in clips:
        for row in ROWS:
            figures = q if row == "library" else q.get(row)
            named = dict(figures or {}, preset=q["preset"], row=row)
            table.append([cell(named, key, fmt) for _, key, fmt in columns])
    widths = [max(len(r[k]) for r in table) for k in range(len(columns))]
    for r in table:
        print("  " + "  ".join(v.rjust(w) for v, w in zip(r, widths)))
    with open(os.path.join(demo_dir, "report.md"), "w") as f:
        f.write("# Stabilisation demo\n\nFigures measured by tracking features in the rendered "
                "frames; per preset details in <preset>/report.md. Rows per clip: the library; "
                "%s; %s.\n\n" % (PEER, IDEAL))
        f.write("| " + " | ".join(table[0]) + " |\n|" + "---|" * len(columns) + "\n")
        for r in table[1:]:
            f.write("| " + " | ".join(r) + " |\n")
    first = clips[0]
    print("smoothness (%s): ITS-style ratio %.3f (passes below 0.7), residual jitter %.2f px, "
          "%.1f dB below the captured clip, %.4f of the output outside the source" %
          (first["preset"], first["its_ratio"], first["jitter_out_px"],
           first["attenuation_db"], first["outside_share"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
