"""Speed of the Python package, as ratios to a baseline timed in the same run.
Each figure and its baseline are timed in turns, a few times each, and the
fastest time of each counts: on a shared machine that is the time least
disturbed by other work.

- sweep(workers=1) against tavrel-sim --streams independent --jobs 1, for
  the same 2000 runs (M/M/1, rho = 0.8, T = 10 000), in wall time and in
  processor time (which a busy machine does not stretch);
- the same sweep on a Dask LocalCluster of two worker processes against
  sweep(workers=2) on this machine;
- what one Dask task costs beyond its runs: tiny runs, one per task.

Run with the built package first on the path, for example
    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py build/cli/tavrel-sim
(or the target tavrel_python_bench).
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

import tavrel
from tavrel import _dask, _grid

REPETITIONS = 5
RUNS = 2000
GRID = {"arrival_rate": [0.8]}
FIXED = dict(service_rate=1.0, servers=1, service_order=1, end_time=10000)
SIM_OPTIONS = ["--seed", "7", "--batch", "--streams", "independent", "--lambda", "0.8", "--mu", "1", "--s", "1",
               "--k", "1", "--T", "10000", "--trials", str(RUNS)]


def wall_clock():
    return time.perf_counter()


def cpu_clock():
    """Processor time of this process and of the children it waited for:
    on a busy machine it counts the work, not the wait for a core."""
    own = resource.getrusage(resource.RUSAGE_SELF)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def fastest_seconds(action, baseline, clock=wall_clock):
    """The fastest times of action and of baseline, timed in turns."""
    times, baseline_times = [], []
    for _ in range(REPETITIONS):
        for run, spent in ((action, times), (baseline, baseline_times)):
            started = clock()
            run()
            spent.append(clock() - started)
    return min(times), min(baseline_times)


def report(name, seconds, baseline, baseline_name):
    print(f"{name:<44} {seconds:8.3f} s   {baseline_name:<34} {baseline:8.3f} s   ratio {seconds / baseline:6.3f}")


def main(tavrel_sim):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "sweep.txt")
        python = lambda: tavrel.sweep(GRID, trials=RUNS, seed=7, workers=1, **FIXED)  # noqa: E731
        sim = lambda: subprocess.run([tavrel_sim, *SIM_OPTIONS, "--jobs", "1", "--out", out], check=True)  # noqa: E731
        report("sweep, workers=1 (wall)", *fastest_seconds(python, sim), "tavrel-sim --jobs 1 (wall)")
        report("sweep, workers=1 (processor)", *fastest_seconds(python, sim, cpu_clock),
               "tavrel-sim --jobs 1 (processor)")

    from dask.distributed import Client, LocalCluster
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        client.run(lambda: __import__("tavrel"))  # the workers import the package before the clock runs
        report("sweep on a 2-worker LocalCluster",
               *fastest_seconds(lambda: tavrel.sweep(GRID, trials=RUNS, seed=7, client=client, **FIXED),
                                lambda: tavrel.sweep(GRID, trials=RUNS, seed=7, workers=2, **FIXED)),
               "sweep, workers=2")

        # Runs of almost no work, one per task: the time is the tasks' own.
        tasks = 400
        _, _, controls, settings = _grid.combinations({"end_time": [1]}, {"arrival_rate": 0.5})
        one_per_task, in_one_task = fastest_seconds(
            lambda: _dask.run_on_client(client, controls, settings, tasks, 7, chunk_runs=1),
            lambda: _dask.run_on_client(client, controls, settings, tasks, 7, chunk_runs=tasks))
        per_task = (one_per_task - in_one_task) / (tasks - 1)
        print(f"a Dask task's overhead: {per_task * 1e3:.2f} ms of wall time with 2 workers "
              f"({2 * per_task * 1e3:.2f} ms of a worker), {2 * per_task / _dask.CHUNK_SECONDS:.1%} of a "
              f"{_dask.CHUNK_SECONDS} s chunk")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/cli/tavrel-sim")
