#!/usr/bin/python3
"""Checks the fast path score against the report's pixel measurement: for each tuning and each
synthetic log, the residual jitter the fast score gives and the one the report measures in the
rendered frames (the report's renderer, warp, tracker and figures, its library row), and the
rank correlation (Spearman) of the two over the tunings of each log and over all pairs.

    validate_score.py LOG_DIR... --out OUT [--tunings N] [--from-search TUNE_OUT] [--build DIR]
                      [--jobs J]

The tunings are the sample tuning's PathSmooth3D weights scaled from nearly raw to very stiff
(the difference weights times factors spread on a log scale), written into copies of tuning/;
or, with --from-search, N trials of an eis_tune search (its OUT/trials/NNNN/tuning folders,
evenly spread over the trial numbers). OUT receives validation.md and validation.json.
"""

import argparse
import json
import os
import sys
from concurrent.futures import ProcessPoolExecutor

import numpy as np
from scipy import stats

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "report"))
import camera_motion  # noqa: E402
import entry_lookup  # noqa: E402
import figures  # noqa: E402
import logdata  # noqa: E402
import path_score  # noqa: E402
import trial  # noqa: E402
import tuning_text  # noqa: E402
from render import RollingShutterCamera  # noqa: E402
from tracking import MotionTracker  # noqa: E402
from warp import GridWarp  # noqa: E402

WEIGHTS = ("wQ1", "wQ2", "wQ3")
AXES = ("X", "Y", "Z")
FACTOR_RANGE = (1e-4, 10.0)


def pixel_jitter(log_dir, replay_dir):
    """The report's residual jitter (px) of the library's output: the captured frames rendered,
    warped with the replay's grids and tracked, as eis_report.py measures its library row."""
    clip, replay = logdata.Clip(log_dir), logdata.Replay(replay_dir)
    camera = RollingShutterCamera(clip)
    warp = GridWarp(clip.src_size, clip.dst_size)
    track_in, track_out = MotionTracker(), MotionTracker()
    steps_in, steps_out = [], []
    for frame, grid, _ in replay.output_frames():
        captured = camera.capture(frame)
        stabilised, _ = warp.apply(captured, warp.maps(grid))
        step_in, step_out = track_in.step(warp.centre_crop(captured)), track_out.step(stabilised)
        if step_in is not None:
            steps_in.append(step_in)
            steps_out.append(step_out)
    q = figures.quality(steps_in, steps_out, [0.0], clip.fps, clip.focal)
    return q["jitter_out_px"]


def scaled_tunings(tuning_dir, pq_line, out_dir, count):
    """`count` copies of the tuning with the difference weights of the entry at `pq_line` scaled
    by factors spread on a log scale; [(label, folder)]."""
    with open(os.path.join(tuning_dir, "param_pq.xml"), encoding="utf-8") as f:
        text = f.read()
    refs = [tuning_text.ValueRef("param_pq.xml", "PathSmooth3D", pq_line, w + a + "3D")
            for w in WEIGHTS for a in AXES]
    made = []
    for k, factor in enumerate(np.geomspace(*FACTOR_RANGE, count)):
        folder = os.path.join(out_dir, "tunings", "%02d" % k)
        values = {}
        for r in refs:
            scaled = float(tuning_text.read_value(text, r)) * factor
            values[r] = tuning_text.format_value(tuning_text.rounded(scaled))
        trial.write_tuning({"tuning_dir": tuning_dir}, folder,
                           {"param_pq.xml": [(r.section, r.line, r.item, v)
                                             for r, v in values.items()]})
        made.append(("x%.3g" % factor, folder))
    return made


def search_tunings(search_out, count):
    """`count` trial tunings of an eis_tune search, evenly spread over its trials."""
    trials = sorted(d for d in os.listdir(os.path.join(search_out, "trials")) if d.isdigit())
    picks = sorted(set(np.linspace(0, len(trials) - 1, count).round().astype(int).tolist()))
    return [("trial %d" % int(trials[k]), os.path.join(search_out, "trials", trials[k], "tuning"))
            for k in picks]


def measure(job):
    """(fast jitter, pixel jitter) of one tuning on one log."""
    setup, log, tuning, folder = job
    code, tail = trial.replay(setup, tuning, log["dir"], os.path.join(folder, "replay"),
                              os.path.join(folder, "work"))
    if code != 0:
        raise RuntimeError("eis_replay exit %d: %s" % (code, tail))
    motion = camera_motion.TruthMotion(log["dir"])
    fast = path_score.score(log["dir"], os.path.join(folder, "replay"), motion, log["focal_px"])
    return fast["jitter_out_px"], pixel_jitter(log["dir"], os.path.join(folder, "replay"))


def spearman(a, b):
    return float(stats.spearmanr(a, b).correlation)


def validate(logs, tunings, setup, out_dir, jobs):
    """{log name: [(tuning label, fast, pixel)]} and the rank correlations (per log and
    pooled)."""
    work = [(setup, log, tuning, os.path.join(out_dir, "runs", log["name"], "%02d" % k))
            for log in logs for k, (_, tuning) in enumerate(tunings)]
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        measured = list(pool.map(measure, work))
    table, at = {}, 0
    for log in logs:
        table[log["name"]] = [(f, *measured[at + k]) for k, (f, _) in enumerate(tunings)]
        at += len(tunings)
    per_log = {name: spearman([r[1] for r in rows], [r[2] for r in rows])
               for name, rows in table.items()}
    pooled = spearman([r[1] for rows in table.values() for r in rows],
                      [r[2] for rows in table.values() for r in rows])
    return table, per_log, pooled


def log_records(log_dirs):
    records = []
    for log_dir in log_dirs:
        camera = logdata.read_pairs(os.path.join(log_dir, "truth", "camera.csv"))
        records.append({"name": os.path.basename(os.path.normpath(log_dir)),
                        "dir": os.path.abspath(log_dir),
                        "focal_px": float(camera["focal_length_px"])})
    return records


def write(out_dir, table, per_log, pooled):
    lines = ["# Fast path score against the report's pixel measurement", "",
             "Residual jitter RMS 2-15 Hz (px) per tuning (x F: the sample's difference weights "
             "times F; trial N: a search's trial) and log; Spearman rank correlation of the two "
             "over the tunings.", "",
             "| log | tuning | fast score px | pixel measurement px |", "|---|---|---|---|"]
    for name, rows in table.items():
        lines += ["| %s | %s | %.3f | %.3f |" % (name, f, a, b) for f, a, b in rows]
    lines += ["", "| log | rank correlation |", "|---|---|"]
    lines += ["| %s | %.3f |" % (name, r) for name, r in per_log.items()]
    lines += ["| all pairs | %.3f |" % pooled]
    with open(os.path.join(out_dir, "validation.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(out_dir, "validation.json"), "w") as f:
        json.dump({"table": table, "per_log": per_log, "pooled": pooled}, f, indent=1)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("logs", nargs="+")
    p.add_argument("--out", required=True)
    p.add_argument("--tuning", default=os.path.join(ROOT, "tuning"))
    p.add_argument("--tunings", type=int, default=12)
    p.add_argument("--from-search", metavar="TUNE_OUT")
    p.add_argument("--build", default=os.path.join(ROOT, "build", "tune"))
    p.add_argument("--jobs", type=int, default=4)
    args = p.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    build = os.path.abspath(args.build)
    setup = {"replay": os.path.join(build, "tools", "replay", "eis_replay"),
             "library": os.path.join(build, "api", "libEIS_NOVAR.so")}
    checker = os.path.join(build, "tools", "tuning_check", "eis_tuning_check")
    if args.from_search:
        tunings = search_tunings(args.from_search, args.tunings)
    else:
        line = entry_lookup.selected_entries(checker, args.tuning, args.logs[0],
                                             out)["PathSmooth3D"]
        tunings = scaled_tunings(args.tuning, line, out, args.tunings)
    table, per_log, pooled = validate(log_records(args.logs), tunings, setup, out, args.jobs)
    write(out, table, per_log, pooled)
    for name, r in per_log.items():
        print("%-8s rank correlation %.3f" % (name, r))
    print("all pairs rank correlation %.3f" % pooled)
    return 0


if __name__ == "__main__":
    sys.exit(main())
