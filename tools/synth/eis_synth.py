#!/usr/bin/python3
"""Writes a synthetic handheld clip as a sensor-log folder (format: tools/synth/README.md).

    eis_synth.py OUT_DIR [--preset tremor|walk|pan|run] [--seed N] [--seconds S] [--delay N]
                 [--ois]

The same preset and seed always give the same log.
"""

import argparse
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenario  # noqa: E402

BOOT_NS = 12_000_000_000  # the clock's reading at t = 0 of the scenario
GYRO_RATE_HZ = 500.0
FPS = 30
FIRST_FRAME_S = 0.5  # gyro runs this long before the first frame
USAGE_ERROR = 64  # EX_USAGE
MAX_DELAY_FRAMES = 299  # the frame ring holds 300 frames


class Camera:
    """The camera the clip is shot with; the sizes go to the replay, the focal length only to
    the ground truth (the library takes it from its tuning)."""
    sensor_width, sensor_height = 4000, 3000
    src_width, src_height = 1280, 720
    dst_width, dst_height = 1152, 648
    focal_ratio = 0.7375  # focal length / source width, as in the sample tuning
    exposure_us = 10000.0
    readout_ms = 20.0
    gyro_lead_us = 3000.0  # gyro stamps run ahead of the frame clock by this much
    gyro_noise = 0.0015   # rad/s RMS per sample
    gyro_bias = 0.0015    # rad/s, a random constant per axis


def write_csv(path, header, rows, formats):
    with open(path, "w") as f:
        f.write(",".join(header) + "\n")
        line = ",".join(formats) + "\n"
        for row in rows:
            f.write(line % tuple(row))


def write_pairs(path, pairs):
    with open(path, "w") as f:
        f.write("key,value\n")
        for key, value in pairs:
            f.write("%s,%s\n" % (key, value))


def frame_rows(cam, seconds):
    count = int(seconds * FPS)
    period_us = 1e6 / FPS
    rows = []
    for i in range(count):
        stamp = BOOT_NS + int(round((FIRST_FRAME_S + i / FPS) * 1e9))
        rows.append((i, stamp, period_us, FPS, cam.exposure_us, cam.readout_ms, cam.src_width,
                     cam.src_height, cam.dst_width, cam.dst_height))
    return rows


def gyro_rows(cam, scene, rng, seconds):
    end = FIRST_FRAME_S + seconds + 0.5
    nominal = np.arange(0.0, end, 1.0 / GYRO_RATE_HZ)
    taken = nominal + rng.uniform(-30e-6, 30e-6, nominal.size)  # sampling jitter
    rates = scene.body_rate(taken)
    rates += rng.uniform(-1.0, 1.0, 3) * cam.gyro_bias
    rates += rng.normal(0.0, cam.gyro_noise, rates.shape)
    stamps = BOOT_NS + np.round((taken + cam.gyro_lead_us * 1e-6) * 1e9).astype(np.int64)
    return [(int(s), r[0], r[1], r[2]) for s, r in zip(stamps, rates)]


def ois_rows(seconds):
    # The lens is held centred: the stream exercises the OIS path without moving the image.
    stamps = BOOT_NS + (np.arange(0.0, FIRST_FRAME_S + seconds + 0.5, 1e-3) * 1e9).astype(np.int64)
    return [(int(s), 0, 0, 0.0, 0.0) for s in stamps]


def truth_rows(scene, seconds):
    t = np.arange(0.0, FIRST_FRAME_S + seconds + 0.5, 1e-3)
    angles = scene.angles(t)
    return [(BOOT_NS + int(round(ti * 1e9)), a[0], a[1], a[2]) for ti, a in zip(t, angles)]


def usage_error(parser, text):
    parser.print_usage(sys.stderr)
    print("%s: error: %s" % (parser.prog, text), file=sys.stderr)
    return USAGE_ERROR


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("--preset", default="tremor", choices=scenario.PRESETS)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=8.0)
    parser.add_argument("--delay", type=int, default=20,
                        help="frames by which the stream's output lags (device.csv delay_frames)")
    parser.add_argument("--ois", action="store_true", help="also write OIS samples")
    args = parser.parse_args()
    if not np.isfinite(args.seconds) or int(args.seconds * FPS) < 1:
        return usage_error(parser, "--seconds must give at least one frame (1/%d s), not %s" %
                           (FPS, args.seconds))
    if not 0 <= args.delay <= MAX_DELAY_FRAMES:
        return usage_error(parser, "--delay must be 0..%d frames, not %d" %
                           (MAX_DELAY_FRAMES, args.delay))

    cam = Camera()
    scene = scenario.Scenario(args.preset, args.seed, FIRST_FRAME_S + args.seconds + 0.5)
    rng = np.random.default_rng(args.seed + 7919)
    os.makedirs(os.path.join(args.out_dir, "truth"), exist_ok=True)

    write_pairs(os.path.join(args.out_dir, "device.csv"), [
        ("camera_position", 0), ("camera_index", 0), ("sensor_width", cam.sensor_width),
        ("sensor_height", cam.sensor_height), ("gyro_interval_ms", 1000.0 / GYRO_RATE_HZ),
        ("ois_interval_ms", 1.0), ("stream_type", 1), ("delay_frames", args.delay)])
    write_csv(os.path.join(args.out_dir, "frames.csv"),
              ["index", "timestamp_ns", "frame_period_us", "frame_rate", "exposure_us",
               "readout_ms", "src_width", "src_height", "dst_width", "dst_height"],
              frame_rows(cam, args.seconds), ["%d", "%d", "%.3f", "%d", "%.1f", "%.3f", "%d",
                                              "%d", "%d", "%d"])
    write_csv(os.path.join(args.out_dir, "gyro.csv"), ["timestamp_ns", "x", "y", "z"],
              gyro_rows(cam, scene, rng, args.seconds), ["%d", "%.9f", "%.9f", "%.9f"])
    if args.ois:
        write_csv(os.path.join(args.out_dir, "ois.csv"),
                  ["timestamp_ns", "raw_x", "raw_y", "x", "y"], ois_rows(args.seconds),
                  ["%d", "%d", "%d", "%.6f", "%.6f"])
    write_csv(os.path.join(args.out_dir, "truth", "rotation.csv"),
              ["timestamp_ns", "rx", "ry", "rz"], truth_rows(scene, args.seconds),
              ["%d", "%.9f", "%.9f", "%.9f"])
    write_pairs(os.path.join(args.out_dir, "truth", "camera.csv"), [
        ("preset", args.preset), ("seed", args.seed),
        ("focal_length_px", cam.focal_ratio * cam.src_width),
        ("gyro_lead_us", cam.gyro_lead_us)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
