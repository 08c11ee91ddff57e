"""One trial of a search: a copy of the tuning with the trial's values written in, every log
replayed through the library with it and scored by the fast path score, and the search's
objectives and constraints drawn from the scores.

Everything crossing to a worker is plain data (dicts, lists, numbers, text), so a worker needs
only this folder on its path, the replay binary, the library and the logs at the same paths.

The setup (dict): replay, library (paths), tuning_dir, out_dir, logs (list of dicts: name, dir,
delay (the log's delay_frames), fps, motion ("truth" or "gyro"), focal_px, gyro_offset_us),
max_step_px, max_failed_share; optionally delay (frames, instead of each log's own),
lag_with_delay (the lag objective counts the output delay), keep_replays.
"""

import glob
import math
import os
import shutil
import subprocess

import numpy as np

import camera_motion
import logdata
import path_score
import tuning_text

CONSTRAINTS = ("margin_use", "step_excess", "slow_gain", "failures")
# Constraint values of a trial that put out no usable replay: far outside every limit.
UNUSABLE = 1e6
# The slow-motion gain above which the output sways visibly more than the camera did (dB).
MAX_SLOW_GAIN_DB = 1.0
# The library's solver status of each frame comes from its algorithm dump.
DUMP_PROPERTIES = "vendor.eisNovar.dumpAlgo_dump_open=1\n"
DUMP_DIR = os.path.join("data", "vendor", "camera")


def trial_dir(setup, number):
    return os.path.join(setup["out_dir"], "trials", "input" if number < 0 else "%04d" % number)


def write_tuning(setup, folder, writes):
    """The input tuning folder copied to `folder` with the values of `writes` ({file: [(section,
    line, item, text)]}) written in."""
    shutil.copytree(setup["tuning_dir"], folder, dirs_exist_ok=True)
    for name, items in writes.items():
        path = os.path.join(folder, name)
        refs = {tuning_text.ValueRef(name, s, line, item): text for s, line, item, text in items}
        tuning_text.rewrite_file(path, path, refs)


def delayed_log(log, delay, folder):
    """A view of the log with another delay_frames: its files linked, device.csv rewritten."""
    os.makedirs(folder, exist_ok=True)
    for entry in os.listdir(log["dir"]):
        if entry != "device.csv" and not os.path.lexists(os.path.join(folder, entry)):
            os.symlink(os.path.abspath(os.path.join(log["dir"], entry)),
                       os.path.join(folder, entry))
    with open(os.path.join(log["dir"], "device.csv")) as f:
        rows = [r for r in f.read().splitlines() if r and not r.startswith("delay_frames,")]
    with open(os.path.join(folder, "device.csv"), "w") as f:
        f.write("\n".join(rows + ["delay_frames,%d" % delay]) + "\n")
    return folder


def replay(setup, tuning, log_dir, replay_dir, work):
    """Runs the replay with the algorithm dump on in `work`; (exit code, last lines of its
    output)."""
    os.makedirs(os.path.join(work, DUMP_DIR), exist_ok=True)
    properties = os.path.join(work, "eis.properties")
    with open(properties, "w") as f:
        f.write(DUMP_PROPERTIES)
    env = dict(os.environ, EIS_PROPERTIES=properties)
    run = subprocess.run([setup["replay"], "--tuning", tuning, "--lib", setup["library"], log_dir,
                          replay_dir], cwd=work, env=env, capture_output=True, text=True)
    return run.returncode, "\n".join((run.stdout + run.stderr).strip().splitlines()[-3:])


def solver_statuses(work):
    """The solver status of every dumped frame of the stream (the gyro path's dump)."""
    statuses = []
    for path in sorted(glob.glob(os.path.join(work, DUMP_DIR, "*_video_eisv3_rot_out.csv"))):
        table = logdata.read_table(path)
        if "osqpRetStatus" in table:
            statuses += [int(s) for s in table["osqpRetStatus"] if np.isfinite(s)]
    return statuses


def motion_of(log):
    if log["motion"] == "truth":
        return camera_motion.TruthMotion(log["dir"])
    return camera_motion.GyroMotion(log["dir"], log["gyro_offset_us"])


def score_log(setup, log, tuning, delay, folder):
    log_dir = log["dir"]
    if delay is not None and delay != log["delay"]:
        log_dir = delayed_log(log, delay, os.path.join(folder, "logs", log["name"]))
    replay_dir = os.path.join(folder, "replay", log["name"])
    work = os.path.join(folder, "work", log["name"])
    code, tail = replay(setup, tuning, log_dir, replay_dir, work)
    if code not in (0, 1):  # 1: some calls failed, which the score counts
        return {"valid": False, "error": "eis_replay exit %d: %s" % (code, tail)}
    s = path_score.score(log_dir, replay_dir, motion_of(log), log["focal_px"],
                         solver_statuses(work))
    if not setup.get("keep_replays"):
        shutil.rmtree(replay_dir, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)
    return s


def finite_mean(values):
    values = [v for v in values if v is not None and math.isfinite(v)]
    return float(np.mean(values)) if values else 0.0


def summarise(setup, scores, latency_ms=0.0):
    """Objectives (mean residual jitter; mean lag where a log has slow motion to lag, plus
    `latency_ms`) and constraint values (feasible at or below 0; the worst log counts) of the
    logs' scores."""
    usable = [s for s in scores.values() if s.get("valid")]
    if len(usable) != len(scores):
        return [UNUSABLE, UNUSABLE], [UNUSABLE] * len(CONSTRAINTS), False
    objectives = [finite_mean(s["jitter_out_px"] for s in usable),
                  finite_mean(s["lag_ms"] for s in usable) + latency_ms]
    worst = {k: max(s[k] for s in usable) for k in ("margin_use_max", "step_excess_px",
                                                    "slow_gain_db", "failed_share")}
    constraints = [
        worst["margin_use_max"] - 1.0 + 1e-9,  # the output must stay inside the margin: < 1
        worst["step_excess_px"] - setup["max_step_px"],
        worst["slow_gain_db"] - MAX_SLOW_GAIN_DB,
        worst["failed_share"] - setup["max_failed_share"],
    ]
    return objectives, constraints, True


def evaluate(setup, number, values, writes):
    """Scores one tuning on every log: a dict of the trial's values, per-log scores,
    objectives, constraints, whether every replay was usable and whether it is feasible."""
    folder = trial_dir(setup, number)
    tuning = os.path.join(folder, "tuning")
    write_tuning(setup, tuning, writes)
    delay = values.get("delay", setup.get("delay"))
    scores = {log["name"]: score_log(setup, log, tuning, delay, folder) for log in setup["logs"]}
    if not setup.get("keep_replays"):
        for scratch in ("replay", "work", "logs"):
            shutil.rmtree(os.path.join(folder, scratch), ignore_errors=True)
    # A searched delay is paid for in latency: the lag objective then counts the output delay
    # (the log's own for the input tuning).
    first = setup["logs"][0]
    latency_ms = (1000.0 * (first["delay"] if delay is None else delay) / first["fps"]
                  if setup.get("lag_with_delay") else 0.0)
    objectives, constraints, usable = summarise(setup, scores, latency_ms)
    return {"number": number, "values": values, "logs": scores, "objectives": objectives,
            "constraints": constraints, "usable": usable,
            "feasible": usable and all(c <= 0.0 for c in constraints)}
