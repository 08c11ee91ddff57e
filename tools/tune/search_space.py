"""What a search varies: the path weights of the entries the logs' stream selects, and
optionally the output delay and the frames between two solves.

Only the ratios of a path's weights matter to the smoother (the objective is their weighted sum
of squares), so the path weight wQr of each axis keeps its value and the difference weights
wQ1, wQ2, wQ3 are searched on a log scale. The PathSmooth5D weights are read by the feature path
alone (kind 3, its X weights for both axes): they are searched only for that kind.
"""

import collections

import tuning_text
from tuning_text import ValueRef

# Searched range of each difference weight (log scale), wide enough for the sample tuning's
# kinds and for a response from nearly raw to a camera held still over the window.
GYRO_RANGES = {"wQ1": (0.1, 1e3), "wQ2": (1.0, 1e5), "wQ3": (10.0, 1e6)}
FEATURE_RANGES = {"wQ1": (0.1, 1e3), "wQ2": (0.1, 1e4), "wQ3": (0.1, 1e5)}
AXES = ("X", "Y", "Z")
FEATURE_KIND = 3
# Where an integer parameter goes instead of a tuning file.
DELAY = "delay"

Param = collections.namedtuple("Param", "name low high log integer refs")


def weight_params(section, line, suffix, axes, ranges, tie_axes):
    groups = [axes] if tie_axes else [(axis,) for axis in axes]
    params = []
    for group in groups:
        for weight, (low, high) in ranges.items():
            name = "%s%s%s" % (weight, "".join(group), suffix)  # wQ1X3D, tied wQ1XYZ3D
            refs = tuple(ValueRef("param_pq.xml", section, line, "%s%s%s" % (weight, a, suffix))
                         for a in group)
            params.append(Param(name, low, high, True, False, refs))
    return params


def build(entry_lines, kind, tie_axes=False, delay_range=None, steps_range=None, stream_type=1):
    """The searched parameters for the entries selected (entry_lines: lookup name -> line)."""
    params = weight_params("PathSmooth3D", entry_lines["PathSmooth3D"], "3D", AXES, GYRO_RANGES,
                           tie_axes)
    if kind == FEATURE_KIND and entry_lines.get("PathSmooth5D") is not None:
        params += weight_params("PathSmooth5D", entry_lines["PathSmooth5D"], "5D", ("X",),
                                FEATURE_RANGES, False)
    if delay_range is not None:
        params.append(Param(DELAY, delay_range[0], delay_range[1], False, True, ()))
    if steps_range is not None:
        item = "calStepRec" if stream_type in (1, 3) else "calStepPre"
        params.append(Param(item, steps_range[0], steps_range[1], False, True,
                            (ValueRef("param_algo.xml", "AlgoSolving", None, item),)))
    return params


def baseline(params, texts, delay):
    """The input tuning's values of the parameters ({name: value}), or None when one of them
    differs between the values it is written to (tied axes of an untied file) or is no
    positive weight."""
    values = {}
    for p in params:
        if p.name == DELAY:
            values[p.name] = delay
            continue
        read = {float(tuning_text.read_value(texts[r.file], r)) for r in p.refs}
        if len(read) != 1:
            return None
        value = read.pop()
        if p.log and value <= 0.0:
            return None  # off the log scale: the search cannot take it
        values[p.name] = value
    return values


def widened(params, values):
    """The parameters with each range stretched to hold the given value."""
    return [p._replace(low=min(p.low, values[p.name]), high=max(p.high, values[p.name]))
            for p in params]


def suggest(trial, params, given=None):
    """The values of one Optuna trial: a sampled weight rounded to the digits it is written
    with, a value of the input tuning (`given`, the enqueued first trial) kept as it is."""
    given = given or {}
    values = {}
    for p in params:
        if p.integer:
            values[p.name] = trial.suggest_int(p.name, int(p.low), int(p.high))
            continue
        value = trial.suggest_float(p.name, p.low, p.high, log=p.log)
        values[p.name] = value if value == given.get(p.name) else tuning_text.rounded(value)
    return values


def file_values(params, values):
    """{file name: {ValueRef: text}} of the values to write."""
    out = {}
    for p in params:
        for ref in p.refs:
            out.setdefault(ref.file, {})[ref] = tuning_text.format_value(values[p.name],
                                                                         p.integer)
    return out
