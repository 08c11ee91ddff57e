"""The search itself: an Optuna study in an SQLite file (resumable), asked for one batch of
trials at a time, each batch run as Dask tasks and told back as its tasks finish."""

import contextlib
import math
import os

import cloudpickle
import optuna
from distributed import Client, LocalCluster, as_completed
from optuna.trial import TrialState
from tqdm import tqdm

import search_space
import worker_task

# The workers get the task's module by value (see worker_task).
cloudpickle.register_pickle_by_value(worker_task)
FINISHED = (TrialState.COMPLETE, TrialState.FAIL)


class StudyMismatch(ValueError):
    pass


def constraints_of(frozen):
    """The constraint values a trial's result carries (TPE keeps them beside its values)."""
    return frozen.user_attrs["constraints"]


def open_study(out_dir, name, signature, seed):
    """The study of OUT (created, or loaded to resume when it is of the same search). Trials
    an interrupted run left running are closed as failed and asked again."""
    optuna.logging.set_verbosity(optuna.logging.WARNING)
    storage = "sqlite:///" + os.path.join(out_dir, "study.db")
    loaded = optuna.create_study(study_name=name, storage=storage, load_if_exists=True,
                                 directions=["minimize", "minimize"])
    done = len(loaded.get_trials(deepcopy=False, states=FINISHED))
    # A fresh seed per run, so a resumed study does not draw its first samples again.
    sampler = optuna.samplers.TPESampler(seed=seed + done, constraints_func=constraints_of)
    study = optuna.load_study(study_name=name, storage=storage, sampler=sampler)
    known = study.user_attrs.get("signature")
    if known is None:
        study.set_user_attr("signature", signature)
    elif known != signature:
        raise StudyMismatch("%s holds the study of another search (other logs, tuning or "
                            "searched values): give another --out" % out_dir)
    for stale in study.get_trials(deepcopy=False, states=(TrialState.RUNNING,)):
        study.tell(stale.number, state=TrialState.FAIL)
        study.enqueue_trial(stale.params)
    return study


def enqueue_once(study, values):
    """The input tuning's values as the study's first trial (not again on a resume)."""
    if not study.trials:
        study.enqueue_trial(values)


@contextlib.contextmanager
def dask_client(scheduler, workers):
    if scheduler:
        with Client(scheduler) as client:
            yield client
        return
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                      dashboard_address=None, host="127.0.0.1") as cluster:
        with Client(cluster) as client:
            yield client


def worker_threads(client):
    return max(1, sum(w["nthreads"] for w in client.scheduler_info()["workers"].values()))


def record(study, asked, result, error=None):
    """Tells the study one trial's outcome; its scores stay with it as user attributes."""
    if result is None:
        asked.set_user_attr("error", error or "the task failed")
        study.tell(asked, state=TrialState.FAIL)
        return
    asked.set_user_attr("result", result)
    asked.set_user_attr("constraints", result["constraints"])
    if result["usable"]:
        study.tell(asked, result["objectives"])
    else:
        study.tell(asked, state=TrialState.FAIL)


def run_search(study, client, tune_dir, setup, params, trials, writes_of, given=None):
    """Runs trials until the study has `trials` finished ones, one batch per free worker
    thread at a time, with a progress bar per batch; `given`: the input tuning's values."""
    batch = worker_threads(client)
    left = trials - len(study.get_trials(deepcopy=False, states=FINISHED))
    batches = max(0, math.ceil(left / batch))
    for k in range(batches):
        size = min(batch, trials - len(study.get_trials(deepcopy=False, states=FINISHED)))
        if size <= 0:
            break
        jobs = {}
        for _ in range(size):
            asked = study.ask()
            values = search_space.suggest(asked, params, given)
            future = client.submit(worker_task.run, tune_dir, setup, asked.number, values,
                                   writes_of(values), pure=False)
            jobs[future] = asked
        with tqdm(total=size, desc="batch %d/%d" % (k + 1, batches), unit="trial",
                  leave=True) as bar:
            for future in as_completed(list(jobs)):
                asked = jobs[future]
                try:
                    record(study, asked, future.result())
                except Exception as e:  # a worker's failure fails its trial, not the search
                    record(study, asked, None, "%s: %s" % (type(e).__name__, e))
                bar.update(1)


def results(study):
    """The outcome of every trial that was scored (failed replays included)."""
    return [t.user_attrs["result"] for t in study.get_trials(deepcopy=False)
            if "result" in t.user_attrs]
