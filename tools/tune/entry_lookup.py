"""Which param_pq.xml entries a log's stream selects, asked of the tuning checker: it reads the
files with the library's own reader and walks its lookups for a device description, which is
written here as the replay presents the log's device (sensor mode 0, resolution kind 0, scene 0,
the log's frame rate, the create record's gyro type 0)."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "report"))
import logdata  # noqa: E402

DEVICE_XML = """<?xml version="1.0" encoding="utf-8"?>
<Device gyro_type="0" stream_type="{stream_type}">
    <Camera camera_position="{camera_position}" camera_index="{camera_index}" lens_type="0"
            driveric="0" actuator_type="0">
        <Stream sensor_mode="0" resolution="0" frame_rate="{frame_rate}" dynamic_fps="0"
                camera_scene="0"/>
    </Camera>
</Device>
"""
# The replay's defaults for keys a device.csv leaves out (tools/synth/README.md).
DEVICE_DEFAULTS = {"camera_position": "0", "camera_index": "0", "stream_type": "1",
                   "delay_frames": "20"}
LOOKUP_ROW = re.compile(r"\s(\w+)\s+(?:line (\d+)|none: built-in defaults)\s*$")


class TuningLookupError(Exception):
    pass


def log_device(log_dir):
    """The device.csv pairs with the replay's defaults filled in, and the frame rate."""
    device = dict(DEVICE_DEFAULTS)
    device.update(logdata.read_pairs(os.path.join(log_dir, "device.csv")))
    frames = logdata.read_table(os.path.join(log_dir, "frames.csv"))
    device["frame_rate"] = "%d" % int(frames["frame_rate"][0])
    return device


def selected_entries(checker, tuning_dir, log_dir, work_dir):
    """{lookup name: line of the selected param_pq.xml entry or None (built-in defaults)} for
    the stream of `log_dir`; raises TuningLookupError with the checker's words when it finds errors
    in the tuning."""
    device = log_device(log_dir)
    os.makedirs(work_dir, exist_ok=True)
    path = os.path.join(work_dir, "device_%s.xml" % os.path.basename(os.path.normpath(log_dir)))
    with open(path, "w") as f:
        f.write(DEVICE_XML.format(**device))
    run = subprocess.run([checker, "--device", path, os.path.join(tuning_dir, "param_algo.xml"),
                          os.path.join(tuning_dir, "param_pq.xml")],
                         capture_output=True, text=True)
    if run.returncode not in (0, 1):
        raise TuningLookupError("eis_tuning_check refuses %s:\n%s%s" % (tuning_dir, run.stdout,
                                                                   run.stderr))
    lines = {}
    for row in run.stdout.splitlines():
        m = LOOKUP_ROW.search(row)
        if m and m.group(1) not in lines:
            lines[m.group(1)] = int(m.group(2)) if m.group(2) else None
    if "PathSmooth3D" not in lines:
        raise TuningLookupError("eis_tuning_check printed no lookup table:\n" + run.stdout)
    return lines
