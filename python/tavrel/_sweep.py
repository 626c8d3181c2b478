"""tavrel.sweep: every combination of a grid, several trials each."""
from __future__ import annotations

import numbers
import os
import warnings
from typing import Any, Iterable, Mapping, Optional

import numpy
import pandas

from . import _grid, _messages, _settings, _tavrel
from ._run import Service, Theory, Unit

MOST_WORKERS = 4096
# Bytes a row of the frame takes per column, and the engine's own values of a
# run while the sweep is made (about as much again as its row).
BYTES_PER_VALUE = 8


def _count(name, value, lowest, highest=None):
    if isinstance(value, (bool, numpy.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} takes an integer, not {type(value).__name__}")
    if value < lowest:
        raise ValueError(f"{name} must be at least {lowest}, got {value}")
    if highest is not None and value > highest:
        raise ValueError(f"{name} must be at most {highest}, got {value}")
    return int(value)


def cores():
    """The cores this process may run on."""
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def _memory():
    """Bytes of memory this machine has."""
    try:
        return os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
    except (ValueError, OSError):
        return 2**64


def check_size(combinations, trials, columns):
    """Refuses a sweep whose frame alone would not fit in this machine's memory."""
    rows = combinations * trials
    needed = rows * columns * BYTES_PER_VALUE
    memory = _memory()
    if needed > memory:
        raise ValueError(f"a sweep of {combinations} combination{'s' if combinations != 1 else ''} x {trials} trials "
                         f"would need {rows} rows (about {needed / 2**30:.3g} GiB), more than this machine's "
                         f"memory ({memory / 2**30:.3g} GiB)")
    return rows


def check_client(client):
    if client is None:
        return None
    try:
        import distributed
    except ImportError:
        distributed = None
    if distributed is None or not isinstance(client, distributed.Client):
        raise TypeError(f"client takes a dask.distributed Client, not {type(client).__name__}")
    return client


def sweep(grid: Mapping[str, Iterable[Any]], *, trials: int = 10, seed: Optional[int] = None,
          workers: Optional[int] = None, client: Any = None, progress: bool = False,
          arrival_rate: float = 0.80, service_rate: float = 0.25, servers: int = 4, end_time: float = 1000,
          capacity: Optional[int] = None, arrival_order: int = 1, service_order: int = 2, service: Service = "erlang",
          service_min: float = 0.15, service_max: float = 0.35, unit: Unit = "rate", allow_overload: bool = False,
          warmup: float = 0, theory: Theory = "extended", generator: str = "independent") -> pandas.DataFrame:
    """Runs every combination of the grid's values trials times and returns a
    pandas DataFrame with one row per run, in the order of the combinations
    (the grid's first parameter outermost) and trials.

    grid: dict of parameter name to its values (any iterable: a list, a
    range, a numpy array); the names are run's settings (see help(tavrel)).
    The other settings stay the same for every combination; a setting in the
    grid may not also be given another value as a keyword.

    Run i (= combination * trials + trial) draws from Philox4x32-10 keyed by
    the 64-bit seed and i, so every run depends only on (seed, i): the frame
    is the same for any number of workers and on a Dask cluster. seed: None
    (default) takes fresh entropy from the system; the seed used is kept in
    frame.attrs["seed"].

    workers: threads on this machine (None: every core); the runs release the
    GIL. client: a dask.distributed Client; the runs then go to its workers as
    tasks of about 0.1 s or more each.

    progress: True shows a tqdm bar of the runs done (tqdm.auto: a widget in
    a notebook, text in a terminal).

    Every argument and every combination is checked before any run; a sweep
    whose frame would not fit in memory is refused with the rows it needs.

    KeyboardInterrupt (Ctrl-C) stops a sweep at once: here every thread ends
    within milliseconds, also in the middle of a run; on a cluster every task
    not yet started is cancelled, while a task already running on a worker
    cannot be stopped from the scheduler and finishes there (at most a few
    seconds), its rows dropped.

    Columns: combination, the grid's parameters (an unbounded capacity is
    inf; service and unit are categorical), trial, then the measured values
    in the results table's order (arrivals, rho, P0_percent, PB_percent,
    all_busy_percent, busy_percent_1 ... for the most servers of any
    combination, Lq, Lq_max, L, L_max, Wq, Wq_max, W, W_max) and
    <measure>_theory for the measures theory may give, then
    <measure>_theory_method (textbook, exact, numerical, approximation). arrivals is int64,
    every other value float64 with NaN where there is none: no theory, a
    server the combination lacks, the loss of an unbounded line. A run where
    nobody arrived (a RuntimeWarning with the window's message says so)
    measured an empty system: 0 customers, P0_percent 100, no W or Wq.
    """
    given = {name: value for name, value in locals().items() if name in _settings.KEYWORDS}
    generator = _settings.generator_name(generator)
    if generator != "independent":
        raise ValueError("a sweep runs on independent streams only: generator must be 'independent'")
    trials = _count("trials", trials, 1)
    if not isinstance(progress, (bool, numpy.bool_)):
        raise TypeError(f"progress takes True or False, not {type(progress).__name__}")
    seed = _settings.check_seed(seed, "independent")
    if client is not None and workers is not None:
        raise TypeError("give workers (threads here) or client (a Dask cluster), not both")
    client = check_client(client)
    workers = cores() if workers is None else _count("workers", workers, 1, MOST_WORKERS)

    # A setting of the grid given as a keyword too is refused unless the keyword is its default.
    defaults = {name: default for name, (_, _, default) in _settings.KEYWORDS.items()}
    grid_names = set(grid) if isinstance(grid, Mapping) else set()
    fixed = {name: value for name, value in given.items()
             if name not in grid_names or not _same(value, defaults[name])}
    names, value_lists = _grid.value_lists(grid, fixed)
    count = _grid.combination_count(value_lists)
    most_servers = max((v for name, vs in zip(names, value_lists) if name == "servers" for v in vs
                        if isinstance(v, numbers.Integral)), default=fixed.get("servers", 4))
    columns = 3 + len(names) + 20 + max(int(min(most_servers, 2**20)), 1)
    runs = check_size(count, trials, columns)
    rows, controls, settings = _grid.combinations(names, value_lists, fixed)

    full = _settings.full(fixed)
    bar = _progress_bar(runs) if progress else None
    try:
        if client is None:
            update = None if bar is None else (lambda done: bar.update(done - bar.n))
            columns, messages = _tavrel.run_sweep(settings, 0, trials, seed, 0, runs, workers, update)
        else:
            from . import _dask
            columns, messages = _dask.run_on_client(client, controls, settings, trials, seed, progress=bar)
        if bar is not None:
            bar.update(runs - bar.n)
    except ValueError as error:
        raise ValueError(_messages.run_error(str(error), full)) from None
    finally:
        if bar is not None:
            bar.close()
    for index, message in messages[:1]:
        warnings.warn(f"run {index} (combination {index // trials}, trial {index % trials}): "
                      f"{_messages.english(message)}"
                      + (f" ({len(messages) - 1} more such runs)" if len(messages) > 1 else ""),
                      RuntimeWarning, stacklevel=2)
    return _frame(names, rows, trials, columns, seed)


def _progress_bar(runs):
    try:
        from tqdm.auto import tqdm
    except ImportError:
        raise ImportError("progress=True needs tqdm (Debian: python3-tqdm)") from None
    return tqdm(total=runs, unit="run")


def _same(value, default):
    return type(value) is type(default) and value == default


def parameter_column(name, values):
    """A parameter's values as a plain column: int64, float64 (an unbounded
    capacity as inf), bool, or categorical for the named choices."""
    kind = _settings.KEYWORDS[name][0]
    if kind == "capacity":
        unbounded = [_settings.unbounded(v) for v in values]
        if any(unbounded):
            return numpy.array([numpy.inf if u else float(v) for u, v in zip(unbounded, values)], dtype=numpy.float64)
        return numpy.array(values, dtype=numpy.int64)
    if kind == "int":
        return numpy.array(values, dtype=numpy.int64)
    if kind == "real":
        return numpy.array(values, dtype=numpy.float64)
    if kind == "bool":
        return numpy.array(values, dtype=bool)
    return pandas.Categorical(values)


def _frame(names, rows, trials, columns, seed):
    combination = numpy.repeat(numpy.arange(len(rows), dtype=numpy.int64), trials)
    data = {"combination": combination}
    for j, name in enumerate(names):
        values = parameter_column(name, [row[j] for row in rows])
        data[name] = values.take(combination) if isinstance(values, numpy.ndarray) else \
            pandas.Categorical.from_codes(values.codes.take(combination), values.categories)
    data["trial"] = numpy.tile(numpy.arange(trials, dtype=numpy.int64), len(rows))
    for name, (values, missing) in columns.items():
        if values.dtype.kind == "i":
            data[name] = values.astype(numpy.int64, copy=False)
        elif values.dtype.kind == "O":  # <measure>_theory_method
            data[name] = pandas.array(numpy.where(missing, None, values), dtype="string")
        else:
            values[missing] = numpy.nan
            data[name] = values
    frame = pandas.DataFrame(data, copy=False)
    frame.attrs["seed"] = seed
    frame.attrs["trials"] = trials
    frame.attrs["parameters"] = list(names)
    return frame
