#!/usr/bin/python3
"""Renders a synthetic clip as the rolling-shutter camera saw it, stabilises it with the warp
grids of a replay, measures the result by tracking features and writes the report.

    eis_report.py LOG_DIR REPLAY_DIR OUT_DIR

OUT_DIR receives preview.mp4, contact_sheet.png, paths.png, call_time.png, margin.png,
report.md and figures.json.
"""

import argparse
import json
import os
import sys
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import figures  # noqa: E402
import ideal_grid  # noqa: E402
import logdata  # noqa: E402
import peer  # noqa: E402
import plots  # noqa: E402
import table  # noqa: E402
from render import RollingShutterCamera  # noqa: E402
from tracking import MotionTracker  # noqa: E402
from video import PreviewVideo  # noqa: E402
from warp import GridWarp  # noqa: E402

CONTACT_TILES = 4
ROWS = ("library", "peer", "ideal")


class RowMeasurement:
    """One stabiliser's output as tracked: its steps, outside shares and margin use."""

    def __init__(self):
        self.tracker = MotionTracker()
        self.steps, self.outside, self.margin = [], [], []

    def add(self, image, outside, margin=None):
        step = self.tracker.step(image)
        if step is not None:
            self.steps.append(step)
        self.outside.append(outside)
        if margin is not None:
            self.margin.append(margin)


class ClipMeasurement:
    """What the frame loop collects for one clip: the captured clip's steps and one row per
    stabiliser (the library, the image-only peer and the offline ideal)."""

    def __init__(self):
        self.frames, self.steps_in, self.contact = [], [], []
        self.rows = {name: RowMeasurement() for name in ROWS}
        self.track_in = MotionTracker()

    # The library's row under the names the plots and the report have always used.
    @property
    def steps_out(self):
        return self.rows["library"].steps

    @property
    def outside(self):
        return self.rows["library"].outside

    @property
    def margin(self):
        return self.rows["library"].margin


def stabilise_and_measure(clip, replay, out_dir, progress):
    camera = RollingShutterCamera(clip)
    warp = GridWarp(clip.src_size, clip.dst_size)
    outputs = replay.output_frames()
    views = ideal_grid.smoothed_view_angles(clip)
    video = PreviewVideo(os.path.join(out_dir, "preview.mp4"), clip.dst_size, int(clip.fps))
    with_peer = peer.available()
    captured_path = os.path.join(out_dir, "captured.mp4")
    captured_clip = (peer.CapturedClip(captured_path, clip.src_size, int(clip.fps))
                     if with_peer else None)
    picks = set(np.linspace(0, len(outputs) - 1, CONTACT_TILES).astype(int).tolist())
    m = ClipMeasurement()
    for n, (frame, grid, _) in enumerate(outputs):
        captured = camera.capture(frame)
        crop = warp.centre_crop(captured)
        maps = warp.maps(grid)
        stabilised, outside = warp.apply(captured, maps)
        step_in = m.track_in.step(crop)
        if step_in is not None:
            m.steps_in.append(step_in)
        m.rows["library"].add(stabilised, outside, warp.margin_use(maps))
        ideal_maps = warp.maps(ideal_grid.ideal_grid(camera, frame, view_angles=views[frame]))
        ideal, ideal_outside = warp.apply(captured, ideal_maps)
        m.rows["ideal"].add(ideal, ideal_outside, warp.margin_use(ideal_maps))
        if captured_clip is not None:
            captured_clip.add(captured)
        m.frames.append(frame)
        video.add(crop, stabilised)
        if n in picks:
            m.contact.append((frame, crop, stabilised))
        if progress and ((n + 1) % 60 == 0 or n + 1 == len(outputs)):
            progress("rendered, stabilised and tracked %d/%d frames" % (n + 1, len(outputs)))
    m.video = video.close()
    if captured_clip is not None:
        captured_clip.close()
        measure_peer(m, warp, captured_path, out_dir, clip, len(outputs))
        os.remove(captured_path)
        progress("image-only peer measured")
    return m


def measure_peer(m, warp, captured_path, out_dir, clip, count):
    for frame, outside_mask in peer.stabilise(captured_path, out_dir, clip.src_size,
                                              int(clip.fps), count):
        mask = warp.centre_crop(outside_mask[..., None])
        m.rows["peer"].add(warp.centre_crop(frame), float(np.mean(mask)))


def truth_path(clip, frames):
    """Image path of the scene at the centre row the true rotation gives: (f rx, -f ry, rz)."""
    f = clip.frames
    idx = np.asarray(frames)
    centre = (f["timestamp_ns"][idx] + 0.5 * f["readout_ms"][idx] * 1e6 -
              0.5 * f["exposure_us"][idx] * 1e3)
    a = clip.angles_at(centre)
    path = np.stack([clip.focal * a[:, 0], -clip.focal * a[:, 1], a[:, 2]], axis=1)
    return path - path[0]


def write_plots(out_dir, clip, replay, m):
    times = np.asarray(m.frames) / clip.fps
    plots.plot_paths(os.path.join(out_dir, "paths.png"), times,
                     figures.path_from_steps(m.steps_in), figures.path_from_steps(m.steps_out),
                     truth_path(clip, m.frames))
    r = replay.results
    plots.plot_series(os.path.join(out_dir, "call_time.png"), r["frame_index"],
                      [("CalculateWarpInfo", r["call_us"])], "time (us)",
                      "Caller-thread time of CalculateWarpInfo per frame")
    margin = 100.0 * np.asarray(m.margin)
    plots.plot_series(os.path.join(out_dir, "margin.png"), m.frames,
                      [("horizontal", margin[:, 0]), ("vertical", margin[:, 1])],
                      "share of the margin (%)", "Crop-margin use per output frame")
    plots.contact_sheet(os.path.join(out_dir, "contact_sheet.png"), m.contact)


def row_figures(clip, m, name):
    row = m.rows[name]
    if len(row.steps) != len(m.steps_in):
        return None  # no such row (no ffmpeg with vid.stab for the peer)
    q = figures.quality(m.steps_in, row.steps, row.outside, clip.fps, clip.focal)
    if row.margin:
        q["margin_use_max"] = float(np.max(row.margin))
    return q


def figures_of(clip, replay, m):
    q = row_figures(clip, m, "library")
    calls = replay.results["call_us"]
    q.update({
        "preset": clip.camera.get("preset", "?"),
        "frames_out": len(m.frames),
        "failed_calls": int(np.count_nonzero(replay.results["code"] != 0)),
        "call_us_median": float(np.nanmedian(calls)),
        "call_us_max": float(np.nanmax(calls)),
        "truth_tracking_rms_px": tracking_error(clip, m),
    })
    for name in ROWS[1:]:
        q[name] = row_figures(clip, m, name)
    return q


def tracking_error(clip, m):
    """How far the tracked captured path is from the true one: the measurement's own error."""
    tracked = figures.path_from_steps(m.steps_in)[:, :2]
    true = truth_path(clip, m.frames)[:, :2]
    return float(np.sqrt(np.mean(np.sum((tracked - true) ** 2, axis=1))))


def write_report(out_dir, q, video):
    lines = ["# Stabilisation report: preset %s" % q["preset"], "",
             "%d output frames, measured by tracking features in the frames. Beside the "
             "library: %s; %s." % (q["frames_out"], table.PEER, table.IDEAL), "",
             "| figure | library | peer | ideal |", "|---|---|---|---|"]
    rows = table.FIGURES + (("tracking error against ground truth (px RMS)", None,
                             "truth_tracking_rms_px", "%.2f"),)
    for name, _, key, fmt in rows:
        cells = [table.cell(r, key, fmt) for r in (q, q.get("peer"), q.get("ideal"))]
        lines.append("| %s | %s |" % (name, " | ".join(cells)))
    lines += ["", "Pictures: paths.png, call_time.png, margin.png, contact_sheet.png" +
              (", preview.mp4 (captured | stabilised)." if video else " (no ffmpeg: no video).")]
    with open(os.path.join(out_dir, "report.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(out_dir, "figures.json"), "w") as f:
        json.dump(q, f, indent=1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("log_dir")
    parser.add_argument("replay_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    started = time.time()
    clip, replay = logdata.Clip(args.log_dir), logdata.Replay(args.replay_dir)
    label = clip.camera.get("preset", "clip")

    def progress(text):
        if not args.quiet:
            print("  [%s %5.1fs] %s" % (label, time.time() - started, text), flush=True)

    if not replay.output_frames():
        print("%s: the replay holds no output frame" % args.replay_dir, file=sys.stderr)
        return 1
    m = stabilise_and_measure(clip, replay, args.out_dir, progress)
    write_plots(args.out_dir, clip, replay, m)
    q = figures_of(clip, replay, m)
    write_report(args.out_dir, q, m.video)
    progress("report in %s" % args.out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
