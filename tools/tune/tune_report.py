"""The outputs of a search: report.md (best trial per objective, the table of trials, the chosen
tuning against the input on every log) and pareto.png (jitter against lag, chosen marked)."""

import math
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import choice  # noqa: E402
import trial  # noqa: E402

# (column head, key of a log's score, format)
LOG_FIGURES = (
    ("jitter in px", "jitter_in_px", "%.2f"),
    ("jitter out px", "jitter_out_px", "%.3f"),
    ("atten. dB", "attenuation_db", "%.1f"),
    ("slow dB", "slow_gain_db", "%+.2f"),
    ("lag ms", "lag_ms", "%.0f"),
    ("step+ px", "step_excess_px", "%.2f"),
    ("margin use", "margin_use_max", "%.3f"),
    ("failed share", "failed_share", "%.3f"),
)
CONSTRAINT_TEXT = ("margin use < 1", "largest step beyond the captured one <= %g px",
                   "slow-motion gain <= %g dB" % trial.MAX_SLOW_GAIN_DB,
                   "share of failed calls and failed or limit-hit solves <= %g")


def text(value, fmt):
    if value is None or (isinstance(value, float) and not math.isfinite(value)):
        return "n/a"
    return fmt % value


def trial_name(result):
    return "input" if result["number"] < 0 else "%d" % result["number"]


def values_text(values):
    if not values:
        return "the input tuning's"
    return ", ".join("%s %s" % (k, ("%g" % v)) for k, v in sorted(values.items()))


def md_table(head, rows):
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return lines


def log_rows(given, chosen):
    rows = []
    for name in given["logs"]:
        for label, result in (("input", given), ("chosen", chosen)):
            if result is None:
                continue
            s = result["logs"].get(name)
            if s is None:
                cells = ["n/a"] * len(LOG_FIGURES)
            else:
                cells = [text(s.get(key), fmt) if s.get("valid") else "unusable"
                         for _, key, fmt in LOG_FIGURES]
            rows.append([name, label] + cells)
    return rows


def trial_rows(results):
    rows = []
    for r in sorted(results, key=lambda r: r["number"]):
        c = r["constraints"]
        rows.append([trial_name(r), "yes" if r["feasible"] else "no",
                     text(r["objectives"][0], "%.3f"), text(r["objectives"][1], "%.1f"),
                     text(c[0] + 1.0, "%.3f"), text(c[1], "%+.2f"), text(c[2] + 1.0, "%+.2f"),
                     text(c[3], "%+.3f"), values_text(r["values"])])
    return rows


def write_report(path, search, given, results, chosen):
    """search: dict with logs, params, trials, max_lag_ms, max_step_px, max_failed_share,
    lag_with_delay, pq_written, pictures."""
    constraints = list(CONSTRAINT_TEXT)
    constraints[1] %= search["max_step_px"]
    constraints[3] %= search["max_failed_share"]
    lag = "lag (ms) of the slow motion (below 0.6 Hz) behind the camera's"
    if search["lag_with_delay"]:
        lag += ", plus the output delay"
    lines = ["# Path-weight search", "",
             "Logs: %s. Searched: %s. %d trials (the input tuning scored beside them)." %
             (", ".join(search["logs"]), ", ".join(search["params"]), len(results)), "",
             "Objectives (mean over the logs, from the fast path score): residual jitter RMS "
             "2-15 Hz (px); %s. Constraints (worst log): %s." % (lag, "; ".join(constraints)),
             "Chosen: the feasible trial of least jitter with a lag of at most %g ms (else the "
             "feasible one of least lag)." % search["max_lag_ms"], ""]
    best = choice.best_per_objective(results)
    lines += ["## Best trial per objective", ""]
    if best:
        for k, name in ((0, "jitter"), (1, "lag")):
            r = best[k]
            lines.append("- %s: trial %s, jitter %.3f px, lag %.1f ms (%s)" %
                         (name, trial_name(r), r["objectives"][0], r["objectives"][1],
                          values_text(r["values"])))
    else:
        lines.append("No trial meets the constraints.")
    lines += ["", "## Chosen tuning", ""]
    if chosen is None:
        lines.append("None: no trial meets the constraints; %s is the input tuning unchanged." %
                     search["pq_written"])
    else:
        lines.append("Trial %s: %s; written to %s (only these values changed)." %
                     (trial_name(chosen), values_text(chosen["values"]), search["pq_written"]))
    lines += ["", "## Chosen against input, per log", ""]
    lines += md_table(["log", "tuning"] + [h for h, _, _ in LOG_FIGURES], log_rows(given, chosen))
    lines += ["", "## Trials", "",
              "Constraint columns: the worst log's margin use, step beyond the captured one "
              "less its limit (px), slow-motion gain (dB), failed share less its limit.", ""]
    lines += md_table(["trial", "feasible", "jitter px", "lag ms", "margin", "step+ vs limit",
                       "slow dB", "failed vs limit", "values"], trial_rows([given] + results))
    lines += ["", "Pictures: " + ", ".join(search["pictures"]) + "."]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def plot_pareto(path, given, results, chosen):
    fig, ax = plt.subplots(figsize=(7, 5))
    usable = [r for r in results if r["usable"]]
    feasible = [r for r in usable if r["feasible"]]
    other = [r for r in usable if not r["feasible"]]
    if other:
        ax.scatter([r["objectives"][1] for r in other], [r["objectives"][0] for r in other],
                   marker="x", color="grey", label="infeasible")
    if feasible:
        ax.scatter([r["objectives"][1] for r in feasible],
                   [r["objectives"][0] for r in feasible], color="tab:blue", label="feasible")
    front = choice.pareto_front(results)
    if front:
        ax.plot([r["objectives"][1] for r in front], [r["objectives"][0] for r in front],
                color="tab:blue", linewidth=1, label="Pareto front")
    if given["usable"]:
        ax.scatter([given["objectives"][1]], [given["objectives"][0]], marker="s",
                   facecolors="none", edgecolors="black", s=80, label="input tuning")
    if chosen is not None:
        ax.scatter([chosen["objectives"][1]], [chosen["objectives"][0]], marker="*",
                   color="tab:red", s=220, label="chosen (trial %d)" % chosen["number"])
    ax.set_xlabel("lag (ms)")
    ax.set_ylabel("residual jitter RMS, 2-15 Hz (px)")
    ax.set_title("Path-weight search: %d trials" % len(results))
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def write_all(out_dir, search, given, results, chosen):
    write_report(os.path.join(out_dir, "report.md"), search, given, results, chosen)
    plot_pareto(os.path.join(out_dir, "pareto.png"), given, results, chosen)
