"""The task a Dask worker runs for one trial. This module travels to the workers by value, so a
worker needs nothing on its path beforehand: it puts the tune folder there, then runs the
trial (the folder, the replay, the library and the logs must be at the same paths on it)."""


def run(tune_dir, setup, number, values, writes):
    import sys
    if tune_dir not in sys.path:
        sys.path.insert(0, tune_dir)
    import trial
    return trial.evaluate(setup, number, values, writes)
