"""The tune tool: the fast path score on logs with a known answer, the tuning rewrite read back
by the library's own reader and the checker, the score against the report's pixel measurement
and a small search on a two-worker LocalCluster that improves on a bad starting tuning.

EIS_TUNE_BUILD names the build folder (its eis_replay, library, checker and response tool);
EIS_PATH_WEIGHTS_DUMP the program that prints the path weights as the library reads them.
"""

import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

import numpy as np

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
TUNE = os.path.join(ROOT, "tools", "tune")
sys.path.insert(0, TUNE)
sys.path.insert(0, os.path.join(ROOT, "tools", "report"))
import camera_motion  # noqa: E402
import eis_report  # noqa: E402
import figures  # noqa: E402
import ideal_grid  # noqa: E402
import logdata  # noqa: E402
import path_score  # noqa: E402
import trial  # noqa: E402
import tuning_text  # noqa: E402
import validate_score  # noqa: E402
from render import RollingShutterCamera  # noqa: E402
from tuning_text import ValueRef  # noqa: E402
from warp import reference_grid  # noqa: E402

BUILD = os.environ.get("EIS_TUNE_BUILD", os.path.join(ROOT, "build", "normal"))
DUMP = os.environ.get("EIS_PATH_WEIGHTS_DUMP",
                      os.path.join(BUILD, "tests", "tools", "tune", "path_weights_dump"))
SETUP = {"replay": os.path.join(BUILD, "tools", "replay", "eis_replay"),
         "library": os.path.join(BUILD, "api", "libEIS_NOVAR.so")}
CHECKER = os.path.join(BUILD, "tools", "tuning_check", "eis_tuning_check")
SAMPLE_DEVICE = os.path.join(ROOT, "tools", "tuning_check", "sample_device.xml")
SYNTH = os.path.join(ROOT, "tools", "synth", "eis_synth.py")
TUNING = os.path.join(ROOT, "tuning")
ENTRY_LINE = 245  # the PathSmooth3D entry the sample tuning gives camera 0, kind 1, recording
DIFFERENCE_WEIGHTS = [w + a + "3D" for w in ("wQ1", "wQ2", "wQ3") for a in "XYZ"]


def synth(folder, preset, seconds):
    subprocess.run([sys.executable, SYNTH, folder, "--preset", preset, "--seconds", str(seconds),
                    "--seed", "2"], check=True)
    return folder


def replay(tuning, log_dir, folder):
    code, tail = trial.replay(SETUP, tuning, log_dir, os.path.join(folder, "replay"),
                              os.path.join(folder, "work"))
    assert code == 0, tail
    return os.path.join(folder, "replay"), trial.solver_statuses(os.path.join(folder, "work"))


def focal(log_dir):
    return float(logdata.read_pairs(os.path.join(log_dir, "truth", "camera.csv"))
                 ["focal_length_px"])


def tuning_with(folder, values, line=ENTRY_LINE):
    """A copy of the sample tuning with the given difference weights of the entry at `line`."""
    writes = [("PathSmooth3D", line, item, tuning_text.format_value(v))
              for item, v in values.items()]
    trial.write_tuning({"tuning_dir": TUNING}, folder, {"param_pq.xml": writes})
    return folder


def changed_lines(before, after):
    """(old line, new line) pairs of two texts of the same number of lines that differ."""
    a, b = before.splitlines(keepends=True), after.splitlines(keepends=True)
    assert len(a) == len(b), "the rewrite changed the number of lines"
    return [(x, y) for x, y in zip(a, b) if x != y]


def weights_read(pq_path):
    """{(section, line): the weights the library's reader reads} from the dump program."""
    run = subprocess.run([DUMP, pq_path], capture_output=True, text=True, check=True)
    entries = {}
    for row in run.stdout.splitlines():
        fields = row.split()
        entries[(fields[0], int(fields[1]))] = [float(v) for v in fields[6:]]
    return entries


class Logs:
    """Short synthetic logs shared by the test classes, made once."""
    tmp = None

    @classmethod
    def get(cls):
        if cls.tmp is None:
            cls.tmp = tempfile.TemporaryDirectory()
            cls.tremor = synth(os.path.join(cls.tmp.name, "tremor"), "tremor", 3)
            cls.walk = synth(os.path.join(cls.tmp.name, "walk"), "walk", 3)
            cls.still = os.path.join(cls.tmp.name, "still")
            shutil.copytree(cls.tremor, cls.still)
            cls.hold_still(cls.still)
        return cls

    @staticmethod
    def hold_still(log_dir):
        """The log's camera never moves: zero rates from a noiseless gyro, zero true rotation."""
        for name in ("gyro.csv", os.path.join("truth", "rotation.csv")):
            path = os.path.join(log_dir, name)
            with open(path) as f:
                rows = f.read().splitlines()
            with open(path, "w") as f:
                f.write("\n".join([rows[0]] + [r.split(",")[0] + ",0,0,0" for r in rows[1:]]) +
                        "\n")


def tearDownModule():
    if Logs.tmp is not None:
        Logs.tmp.cleanup()


class PathScoreKnownAnswers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.logs = Logs.get()
        cls.tmp = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def fake_replay(self, log_dir, name, grid_of):
        """A replay folder whose output frame n has the grid grid_of(n)."""
        clip = logdata.Clip(log_dir)
        folder = os.path.join(self.tmp.name, name)
        ideal_grid.write_replay(folder, clip, {n: grid_of(clip, n) for n in range(len(clip))})
        return folder

    def test_a_log_without_shake_scores_zero_jitter(self):
        log = self.logs.still
        replay_dir, statuses = replay(TUNING, log, os.path.join(self.tmp.name, "still"))
        for motion in (camera_motion.TruthMotion(log), camera_motion.GyroMotion(log, 3000.0)):
            s = path_score.score(log, replay_dir, motion, focal(log), statuses)
            self.assertTrue(s["valid"])
            self.assertLess(s["jitter_in_px"], 1e-9)
            self.assertLess(s["jitter_out_px"], 1e-3)
            self.assertLess(s["margin_use_max"], 1e-3)
            self.assertLess(s["step_excess_px"], 1e-3)
            self.assertEqual(s["failed_share"], 0.0)
            self.assertIsNone(s["lag_ms"])  # no slow motion to lag behind
        self.assertTrue(statuses and all(st == 1 for st in statuses))

    def test_the_raw_path_keeps_the_captured_jitter(self):
        log = self.logs.tremor
        raw = self.fake_replay(log, "raw", lambda clip, n: reference_grid(clip.src_size))
        s = path_score.score(log, raw, camera_motion.TruthMotion(log), focal(log))
        self.assertAlmostEqual(s["jitter_out_px"], s["jitter_in_px"], delta=1e-9)
        self.assertAlmostEqual(s["slow_gain_db"], 0.0, delta=1e-6)
        self.assertLess(abs(s["lag_ms"]), 1.0)
        self.assertEqual((s["margin_use_max"], s["step_excess_px"]), (0.0, 0.0))
        # The captured jitter is the true rotation's at the frames' centre rows, in pixels.
        clip = logdata.Clip(log)
        frames = list(range(len(clip)))
        truth = figures.jitter_rms(eis_report.truth_path(clip, frames), clip.fps)
        self.assertGreater(truth, 2.0)
        self.assertAlmostEqual(s["jitter_in_px"], truth, delta=0.01 * truth)
        # The integrated gyro sees the same shake, give or take its noise.
        gyro = path_score.score(log, raw, camera_motion.GyroMotion(log, 3000.0), focal(log))
        self.assertAlmostEqual(gyro["jitter_in_px"], truth, delta=0.03 * truth)

    def test_a_known_residual_shake_is_measured_and_a_shifted_window_uses_its_margin(self):
        log = self.logs.tremor
        camera = RollingShutterCamera(logdata.Clip(log))
        amplitude, hz = 2.0, 5.0

        def shaken(clip, n):
            return ideal_grid.ideal_grid(
                camera, n, (amplitude * np.sin(2 * np.pi * hz * n / clip.fps), 0.0))

        s = path_score.score(log, self.fake_replay(log, "residual", shaken),
                             camera_motion.TruthMotion(log), focal(log))
        self.assertAlmostEqual(s["jitter_out_px"], amplitude / np.sqrt(2), delta=0.04)
        # A still camera's grid moved by 32 px right and 9 down: half the 64 px horizontal
        # margin, a quarter of the 36 px vertical one.
        moved = self.fake_replay(log, "moved", lambda clip, n:
                                 reference_grid(clip.src_size, (32.0 if n >= 40 else 0.0, 9.0)))
        s = path_score.score(log, moved, camera_motion.TruthMotion(log), focal(log))
        self.assertAlmostEqual(s["margin_use_max"], 0.5, delta=1e-6)
        self.assertGreater(s["step_excess_px"], 25.0)  # the 32 px jump at frame 40

    def test_failed_calls_and_unsolved_frames_count(self):
        results = {"code": np.array([0, 0, 0, 5])}
        share, failed = path_score.failed_share(results, [1, 2, -2, 1, -10, 1, 1, 1])
        self.assertEqual(failed, 1)
        self.assertAlmostEqual(share, (1 + 2) / 4.0)


class TuningRewrite(unittest.TestCase):
    """Only the searched values change; the library's reader reads them back exactly and the
    checker finds what it found in the input."""

    def test_the_rewrite_keeps_everything_but_the_values(self):
        values = {item: 1.0 + 123.456 * k for k, item in enumerate(DIFFERENCE_WEIGHTS)}
        with tempfile.TemporaryDirectory() as tmp:
            folder = tuning_with(os.path.join(tmp, "tuning"), values)
            with open(os.path.join(TUNING, "param_pq.xml")) as f:
                before = f.read()
            with open(os.path.join(folder, "param_pq.xml")) as f:
                after = f.read()
            changed = changed_lines(before, after)
            self.assertEqual(len(changed), len(values))
            for old, new in changed:
                m_old = re.fullmatch(r"(\s*<(\w+)>)[^<]*(</\2>\s*)", old)
                m_new = re.fullmatch(r"(\s*<(\w+)>)([^<]*)(</\2>\s*)", new)
                self.assertIsNotNone(m_old, old)
                self.assertEqual((m_old.group(1), m_old.group(3)), (m_new.group(1),
                                                                    m_new.group(4)))
                self.assertEqual(m_new.group(3), tuning_text.format_value(values[m_new.group(2)]))
            # The library's reader: the new values in the entry, every other entry as before.
            read_before = weights_read(os.path.join(TUNING, "param_pq.xml"))
            read_after = weights_read(os.path.join(folder, "param_pq.xml"))
            self.assertEqual(read_before.keys(), read_after.keys())
            for key in read_before:
                if key != ("PathSmooth3D", ENTRY_LINE):
                    self.assertEqual(read_before[key], read_after[key], key)
            axes = np.reshape(read_after[("PathSmooth3D", ENTRY_LINE)], (3, 4))  # wr w1 w2 w3
            for a, axis in enumerate("XYZ"):
                for w in range(3):
                    wanted = np.float32(float(tuning_text.format_value(
                        values["wQ%d%s3D" % (w + 1, axis)])))
                    self.assertEqual(np.float32(axes[a, w + 1]), wanted)
            self.assertEqual(self.check(TUNING), self.check(folder))

    @staticmethod
    def check(folder):
        run = subprocess.run([CHECKER, "--device", SAMPLE_DEVICE,
                              os.path.join(folder, "param_algo.xml"),
                              os.path.join(folder, "param_pq.xml")], capture_output=True,
                             text=True)
        return run.returncode, run.stdout.replace(folder, "DIR"), run.stderr.replace(folder, "DIR")

    def test_values_are_located_outside_comments_and_a_missing_one_is_refused(self):
        text = ("<Root>\n<!-- <Entry k=\"1\"><w>9</w></Entry> -->\n<Entry k=\"1\">\n"
                "    <!-- <w>8</w> -->\n    <w> 7 </w>\n</Entry>\n</Root>\n")
        ref = ValueRef("f.xml", "Entry", 3, "w")
        self.assertEqual(tuning_text.read_value(text, ref), "7")
        self.assertEqual(tuning_text.rewrite(text, {ref: "70"}), text.replace("7 <", "70 <"))
        for missing in (ValueRef("f.xml", "Entry", 2, "w"), ValueRef("f.xml", "Entry", 3, "v")):
            with self.assertRaises(ValueError):
                tuning_text.read_value(text, missing)


class ScoreAgainstPixels(unittest.TestCase):
    """A small version of the validation: over tunings from nearly raw to the sample's, the fast
    score ranks the residual jitter as the report's pixel measurement does."""

    def test_the_fast_jitter_ranks_as_the_measured_one(self):
        log = Logs.get().tremor
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(TUNING, "param_pq.xml")) as f:
                text = f.read()
            sample = {item: float(tuning_text.read_value(
                text, ValueRef("param_pq.xml", "PathSmooth3D", ENTRY_LINE, item)))
                for item in DIFFERENCE_WEIGHTS}
            fast, pixels = [], []
            for k, factor in enumerate((1e-4, 1e-3, 1e-2, 1e-1, 1.0)):
                tuning = tuning_with(os.path.join(tmp, "t%d" % k),
                                     {i: v * factor for i, v in sample.items()})
                replay_dir, _ = replay(tuning, log, os.path.join(tmp, "r%d" % k))
                fast.append(path_score.score(log, replay_dir, camera_motion.TruthMotion(log),
                                             focal(log))["jitter_out_px"])
                pixels.append(validate_score.pixel_jitter(log, replay_dir))
        self.assertGreaterEqual(validate_score.spearman(fast, pixels), 0.9, (fast, pixels))
        self.assertGreater(fast[0], 5 * fast[-1])  # the tunings span a real range
        np.testing.assert_allclose(fast, pixels, rtol=0.15)


class SearchOnALocalCluster(unittest.TestCase):
    """Three trials on two short logs with two workers, from a tuning that barely smooths: the
    chosen tuning smooths far better, and a second run resumes the study."""

    def test_a_tiny_search_improves_on_a_bad_tuning_and_resumes(self):
        logs = Logs.get()
        with tempfile.TemporaryDirectory() as tmp:
            bad = tuning_with(os.path.join(tmp, "bad"), {i: 0.01 for i in DIFFERENCE_WEIGHTS})
            out = os.path.join(tmp, "out")
            self.tune(logs, bad, out, 3)
            with open(os.path.join(out, "chosen.json")) as f:
                outcome = json.load(f)
            given, chosen = outcome["input"], outcome["chosen"]
            self.assertTrue(chosen["feasible"])
            self.assertLess(chosen["objectives"][0], 0.5 * given["objectives"][0])
            for name in ("param_pq.xml", "report.md", "pareto.png", "response.png"):
                self.assertTrue(os.path.isfile(os.path.join(out, name)), name)
            with open(os.path.join(bad, "param_pq.xml")) as f:
                before = f.read()
            with open(os.path.join(out, "param_pq.xml")) as f:
                after = f.read()
            for old, new in changed_lines(before, after):
                self.assertRegex(old, r"<(wQ[123][XYZ]3D)>0.01</\1>")
            # The first trial is the input tuning, written back byte for byte.
            with open(os.path.join(out, "trials", "0000", "tuning", "param_pq.xml")) as f:
                self.assertEqual(f.read(), before)
            with open(os.path.join(out, "report.md")) as f:
                report = f.read()
            self.assertIn("| walk | chosen |", report)
            self.assertIn("trial %d" % chosen["number"], report)
            self.assertEqual(self.finished_trials(out), 3)
            self.tune(logs, bad, out, 4)
            self.assertEqual(self.finished_trials(out), 4)

    def tune(self, logs, tuning, out, trials):
        run = subprocess.run(
            [sys.executable, os.path.join(TUNE, "eis_tune"), logs.tremor, logs.walk, "--tuning",
             tuning, "--out", out, "--trials", str(trials), "--workers", "2", "--seed", "3",
             "--build", BUILD], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("batch 1/", run.stderr)  # the progress bar
        return run

    @staticmethod
    def finished_trials(out):
        with sqlite3.connect(os.path.join(out, "study.db")) as db:
            return db.execute("SELECT COUNT(*) FROM trials WHERE state IN "
                              "('COMPLETE', 'FAIL')").fetchone()[0]


if __name__ == "__main__":
    unittest.main()
