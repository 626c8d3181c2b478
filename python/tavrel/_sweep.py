"""tavrel.sweep: every combination of a grid, several trials each."""
import numbers
import os
import warnings

import numpy
import pandas

from . import _grid, _settings, _tavrel


def _count(name, value, lowest):
    if isinstance(value, (bool, numpy.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} takes an integer, not {type(value).__name__}")
    if value < lowest:
        raise ValueError(f"{name} must be at least {lowest}, not {value}")
    return int(value)


def cores():
    """The cores this process may run on."""
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def sweep(grid, trials=10, seed=7, workers=None, client=None, **fixed):
    """Runs every combination of the grid's values trials times and returns a
    pandas DataFrame with one row per run, in the order of the combinations
    (the grid's first parameter outermost) and trials.

    grid: dict of parameter name to its values (any iterable: a list, a
    range, a numpy array); the names are run's settings (see help(tavrel)).
    fixed: settings that stay the same for every combination.

    Run i (= combination * trials + trial) draws from Philox4x32-10 keyed by
    the 64-bit seed and i, so every run depends only on (seed, i): the frame
    is the same for any number of workers and on a Dask cluster.

    workers: threads on this machine (None: every core); the runs release the
    GIL. client: a dask.distributed Client; the runs then go to its workers as
    tasks of about 0.1 s or more each.

    KeyboardInterrupt (Ctrl-C) stops a sweep at once: here every thread ends
    within milliseconds, also in the middle of a run; on a cluster every task
    not yet started is cancelled, while a task already running on a worker
    cannot be stopped from the scheduler and finishes there (at most a few
    seconds), its rows dropped.

    Columns: combination, the grid's parameters, trial, then the measured
    values in the results table's order (arrivals, rho, P0_percent,
    PB_percent, all_busy_percent, busy_percent_1 ... for the most servers of
    any combination, Lq, Lq_max, L, L_max, Wq, Wq_max, W, W_max) and
    <measure>_theory for the measures theory may give, then
    <measure>_theory_method (textbook, exact, numerical, approximation). Missing values are
    <NA>: no theory, a server the combination lacks, the loss of an unbounded
    line, and every measured value of a run that admitted nobody (a
    RuntimeWarning with the window's message says so).
    """
    generator = fixed.pop("generator", "independent")
    if _settings.generator_name(generator) != "independent":
        raise ValueError("a sweep runs on independent streams only: generator must be 'independent'")
    trials = _count("trials", trials, 1)
    seed = _settings.check_seed(seed, "independent")
    if client is not None and workers is not None:
        raise TypeError("give workers (threads here) or client (a Dask cluster), not both")
    workers = cores() if workers is None else _count("workers", workers, 1)

    names, rows, controls, settings = _grid.combinations(grid, fixed)
    runs = len(rows) * trials
    if client is None:
        columns, messages = _tavrel.run_sweep(settings, 0, trials, seed, 0, runs, workers)
    else:
        from . import _dask
        columns, messages = _dask.run_on_client(client, controls, settings, trials, seed)
    for index, message in messages[:1]:
        warnings.warn(f"run {index} (combination {index // trials}, trial {index % trials}): {message}"
                      + (f" ({len(messages) - 1} more such runs)" if len(messages) > 1 else ""),
                      RuntimeWarning, stacklevel=2)
    return _frame(names, rows, trials, columns, seed)


def _frame(names, rows, trials, columns, seed):
    combination = numpy.repeat(numpy.arange(len(rows), dtype=numpy.int64), trials)
    data = {"combination": combination}
    for j, name in enumerate(names):
        data[name] = pandas.array([row[j] for row in rows]).take(combination)
    data["trial"] = numpy.tile(numpy.arange(trials, dtype=numpy.int64), len(rows))
    for name, (values, missing) in columns.items():
        if values.dtype.kind == "i":
            data[name] = pandas.arrays.IntegerArray(values, missing)
        elif values.dtype.kind == "O":  # <measure>_theory_method
            data[name] = pandas.array(numpy.where(missing, None, values), dtype="string")
        else:
            data[name] = pandas.arrays.FloatingArray(values, missing)
    frame = pandas.DataFrame(data)
    frame.attrs["seed"] = seed
    frame.attrs["trials"] = trials
    frame.attrs["parameters"] = list(names)
    return frame
