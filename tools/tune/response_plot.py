"""The frequency response of one path-smoothing entry, read from the response tool's output
(eis_response) and plotted: gain per axis against frequency, the chosen tuning beside the input.
"""

import re
import subprocess

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ENTRY = re.compile(r"^\S.*:(\d+): (PathSmooth3D|PathSmooth5D) ")
KIND = re.compile(r"^  kind (\d+):")
DELAY = re.compile(r"low-frequency group delay:(.*)$")


def entry_response(response_tool, pq_path, line, kind, delay, cal_step, fps):
    """{"hz": [...], "gain_db": {axis: [...]}, "delay_ms": {axis: ms}} of the entry that starts
    at `line`, for smoothing kind `kind` (the entry's first kind when it lists no such one);
    None when the tool prints no such entry."""
    run = subprocess.run([response_tool, pq_path, "--delay", str(delay), "--cal-step",
                          str(cal_step), "--fps", "%g" % fps], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError("eis_response failed: %s" % run.stderr.strip())
    blocks, current, in_entry = [], None, False
    for text in run.stdout.splitlines():
        m = ENTRY.match(text)
        if m:
            in_entry = int(m.group(1)) == line
            continue
        m = KIND.match(text)
        if m and in_entry:
            current = {"kind": int(m.group(1)), "hz": [], "gain_db": {}, "delay_ms": {}}
            blocks.append(current)
            continue
        if not in_entry or current is None:
            continue
        fields = text.split()
        if text.startswith("    dB at Hz"):
            current["hz"] = [float(v) for v in fields[3:]]
        elif len(fields) > 1 and fields[0] in ("X", "Y", "Z"):
            current["gain_db"][fields[0]] = [float(v) for v in fields[1:]]
        elif DELAY.search(text):
            for axis, ms in re.findall(r"([XYZ]) (-?[\d.]+) ms", text):
                current["delay_ms"][axis] = float(ms)
    if not blocks:
        return None
    return next((b for b in blocks if b["kind"] == kind), blocks[0])


def plot(path, chosen, given, title):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    colours = {"X": "tab:blue", "Y": "tab:orange", "Z": "tab:green"}
    for label, response, style in (("chosen", chosen, "-"), ("input", given, ":")):
        if response is None:
            continue
        for axis, gains in response["gain_db"].items():
            ax.semilogx(response["hz"], gains, style, color=colours[axis],
                        label="%s %s (%.0f ms)" % (label, axis,
                                                   response["delay_ms"].get(axis, float("nan"))))
    ax.axhline(0.0, color="grey", linewidth=0.8)
    ax.set_xlabel("frequency (Hz)")
    ax.set_ylabel("gain of the smoothed path (dB)")
    ax.set_title(title)
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(fontsize=8, ncol=2, title="axis (low-frequency group delay)", title_fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)
