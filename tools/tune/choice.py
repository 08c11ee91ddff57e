"""Which trials are on the Pareto front of the two objectives and which one is chosen."""


def dominates(a, b):
    return all(x <= y for x, y in zip(a, b)) and any(x < y for x, y in zip(a, b))


def pareto_front(results):
    """The feasible results no other feasible result dominates, by jitter."""
    feasible = [r for r in results if r["feasible"]]
    front = [r for r in feasible
             if not any(dominates(o["objectives"], r["objectives"]) for o in feasible)]
    return sorted(front, key=lambda r: r["objectives"][0])


def best_per_objective(results):
    """{objective index: the feasible result best in it (ties: the better other objective)}."""
    feasible = [r for r in results if r["feasible"]]
    if not feasible:
        return {}
    return {k: min(feasible, key=lambda r: (r["objectives"][k], r["objectives"][1 - k]))
            for k in (0, 1)}


def choose(results, max_lag_ms):
    """The feasible result of least jitter whose lag is within `max_lag_ms`; when none is, the
    feasible one of least lag; None when no result is feasible."""
    front = pareto_front(results)
    if not front:
        return None
    within = [r for r in front if r["objectives"][1] <= max_lag_ms]
    if within:
        return within[0]
    return min(front, key=lambda r: r["objectives"][1])
