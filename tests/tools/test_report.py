"""The report's image work: the warp grid is applied exactly, the figures come out as expected
on a clip with a known residual motion, and a grid applied the wrong way round shows."""

import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "report"))
import cv2  # noqa: E402
import figures  # noqa: E402
import ideal_grid  # noqa: E402
import logdata  # noqa: E402
import peer  # noqa: E402
from render import RollingShutterCamera  # noqa: E402
from tracking import MotionTracker  # noqa: E402
from warp import GridWarp, reference_grid  # noqa: E402

SRC, DST = (320, 180), (288, 162)  # 16 and 9 pixels of margin on each side


def textured(size, seed=3):
    rng = np.random.default_rng(seed)
    small = rng.uniform(0, 255, (size[1] // 4, size[0] // 4, 3)).astype(np.uint8)
    return cv2.resize(small, size, interpolation=cv2.INTER_NEAREST)


class GridApplication(unittest.TestCase):
    def setUp(self):
        self.warp = GridWarp(SRC, DST)
        self.image = textured(SRC)

    def test_identity_grid_gives_the_centre_crop(self):
        out, outside = self.warp.apply(self.image, self.warp.maps(reference_grid(SRC)))
        np.testing.assert_array_equal(out, self.image[9:171, 16:304])
        self.assertEqual(outside, 0.0)

    def test_translation_grid_reads_the_shifted_window(self):
        for dx, dy in ((3, -2), (-16, 9), (7, 0)):
            grid = reference_grid(SRC, (dx, dy))
            out, outside = self.warp.apply(self.image, self.warp.maps(grid))
            np.testing.assert_array_equal(out, self.image[9 + dy:171 + dy, 16 + dx:304 + dx])
            self.assertEqual(outside, 0.0)
            self.assertAlmostEqual(self.warp.margin_use(self.warp.maps(grid))[0], abs(dx) / 16)

    def test_reading_beyond_the_source_is_counted(self):
        # 20 px right: the last 4 of 288 columns read past the source's last column
        out, outside = self.warp.apply(self.image, self.warp.maps(reference_grid(SRC, (20, 0))))
        self.assertAlmostEqual(outside, 4 / 288)
        self.assertTrue(np.all(out[:, -3:] == (255, 0, 255)))


def shaken_clip(amplitudes, fps=30.0, frames=150, hz=5.0, delay=0, pan_px=0.0):
    """Crops of a texture moved by a sinusoid of each amplitude (px, horizontal) plus an
    optional smooth pan over the middle of the clip, delayed by `delay` frames in every clip
    after the first."""
    scene = textured((640, 300))
    clips = []
    for n, amplitude in enumerate(amplitudes):
        frames_out = []
        for k in range(frames):
            u = np.clip((k - (delay if n else 0) - 0.2 * frames) / (0.6 * frames), 0.0, 1.0)
            pan = pan_px * (u - np.sin(2 * np.pi * u) / (2 * np.pi))
            x = amplitude * np.sin(2 * np.pi * hz * k / fps) + pan
            m = np.float32([[1, 0, x], [0, 1, 0]])
            moved = cv2.warpAffine(scene, m, (640, 300), flags=cv2.INTER_LINEAR)
            frames_out.append(moved[40:260, 100:500])
        clips.append(frames_out)
    return clips


def measured_steps(frames):
    tracker = MotionTracker(band=0.4)
    steps = [tracker.step(f) for f in frames]
    return steps[1:]


class FiguresOnAKnownClip(unittest.TestCase):
    def test_jitter_attenuation_and_ratio_match_the_constructed_motion(self):
        captured, stabilised = shaken_clip((4.0, 1.0))
        steps_in, steps_out = measured_steps(captured), measured_steps(stabilised)
        q = figures.quality(steps_in, steps_out, [0.0], 30.0, focal=500.0)
        self.assertAlmostEqual(q["jitter_in_px"], 4.0 / np.sqrt(2), delta=0.1)
        self.assertAlmostEqual(q["jitter_out_px"], 1.0 / np.sqrt(2), delta=0.05)
        self.assertAlmostEqual(q["attenuation_db"], 20 * np.log10(4.0), delta=0.5)
        self.assertAlmostEqual(q["its_ratio"], 0.25, delta=0.02)
        self.assertTrue(np.isnan(q["pan_lag_ms"]))

    def test_a_followed_pan_shows_its_lag(self):
        captured, stabilised = shaken_clip((1.0, 0.0), delay=3, pan_px=120.0)
        q = figures.quality(measured_steps(captured), measured_steps(stabilised), [0.0], 30.0,
                            focal=500.0)
        self.assertAlmostEqual(q["pan_kept"], 1.0, delta=0.05)
        self.assertAlmostEqual(q["pan_lag_ms"], 100.0, delta=15.0)


class FiguresOfKnownPaths(unittest.TestCase):
    """Slow-motion gain and the largest step beyond the captured one, on paths made by hand."""

    @staticmethod
    def steps_of(path):
        return np.diff(np.c_[path, np.zeros((len(path), 2))], axis=0)

    def test_slow_sway_doubled_reads_plus_six_db_and_a_jump_shows(self):
        t = np.arange(240) / 30.0
        sway = 10.0 * np.sin(2 * np.pi * 0.5 * t)
        doubled = 2.0 * sway
        doubled[120:] += 5.0  # one 5 px jump at frame 120
        q = figures.quality(self.steps_of(sway), self.steps_of(doubled), [0.0], 30.0, 500.0)
        self.assertAlmostEqual(q["slow_gain_db"], 20 * np.log10(2.0), delta=0.3)
        jump = np.abs(self.steps_of(doubled)[119, 0]) - np.abs(self.steps_of(sway)[119, 0])
        self.assertAlmostEqual(q["step_excess_px"], jump, delta=1e-9)
        self.assertGreater(q["step_excess_px"], 5.0)


@unittest.skipUnless(peer.available(), "ffmpeg without vid.stab")
class ImageOnlyPeer(unittest.TestCase):
    def test_the_peer_takes_out_most_of_a_shake(self):
        (captured,) = shaken_clip((4.0,), frames=120)
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "captured.mp4")
            clip = peer.CapturedClip(path, (400, 220), 30)
            for frame in captured:
                clip.add(frame)
            clip.close()
            out = list(peer.stabilise(path, tmp, (400, 220), 30, len(captured)))
        self.assertEqual(len(out), len(captured))
        frames = [f for f, _ in out]
        q = figures.quality(measured_steps(captured), measured_steps(frames), [0.0], 30.0, 500.0)
        self.assertGreater(q["attenuation_db"], 10.0)


class SynthUsage(unittest.TestCase):
    def test_a_clip_under_one_frame_is_refused_and_nothing_written(self):
        synth = os.path.join(ROOT, "tools", "synth", "eis_synth.py")
        with tempfile.TemporaryDirectory() as tmp:
            for seconds in ("0", "-1", "0.01", "nan"):
                out = os.path.join(tmp, "log" + seconds)
                run = subprocess.run([sys.executable, synth, out, "--seconds=" + seconds],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 64, seconds)
                self.assertIn("--seconds", run.stderr)
                self.assertFalse(os.path.exists(out))


class WarpConvention(unittest.TestCase):
    """A perfect stabiliser's grids, applied as the library's grids are, leave no residual
    motion; the same grids applied the other way round (moving each point by the opposite
    displacement) double the shake, so a wrong convention cannot pass unseen."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        synth = os.path.join(ROOT, "tools", "synth", "eis_synth.py")
        subprocess.run([sys.executable, synth, cls.tmp.name, "--seconds", "2"], check=True)
        cls.clip = logdata.Clip(cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def residual(self, reverse, views=None):
        camera = RollingShutterCamera(self.clip)
        warp = GridWarp(self.clip.src_size, self.clip.dst_size)
        ref = reference_grid(self.clip.src_size)
        steps_in, steps_out = [], []
        track_in, track_out = MotionTracker(), MotionTracker()
        for frame in range(0, len(self.clip), 2):
            grid = ideal_grid.ideal_grid(camera, frame,
                                         view_angles=None if views is None else views[frame])
            if reverse:
                grid = 2 * ref - grid
            captured = camera.capture(frame)
            out, _ = warp.apply(captured, warp.maps(grid))
            a, b = track_in.step(warp.centre_crop(captured)), track_out.step(out)
            if a is not None:
                steps_in.append(a)
                steps_out.append(b)
        return figures.quality(steps_in, steps_out, [0.0], self.clip.fps / 2, self.clip.focal)

    def test_the_grid_as_applied_stabilises_and_reversed_it_shakes_more(self):
        right, wrong = self.residual(False), self.residual(True)
        self.assertLess(right["its_ratio"], 0.05)
        self.assertGreater(wrong["its_ratio"], 1.5)

    def test_the_low_passed_ideal_removes_the_tremor(self):
        views = ideal_grid.smoothed_view_angles(self.clip)
        ideal = self.residual(False, views)
        self.assertLess(ideal["its_ratio"], 0.1)
        self.assertGreater(ideal["attenuation_db"], 25.0)


if __name__ == "__main__":
    unittest.main()
