"""tavrel.summarize: the replication summary of a sweep's frame."""
import numbers

import numpy
import pandas

from . import _tavrel


def summarize(frame, confidence=0.95):
    """Per combination and measure of a frame from tavrel.sweep: n (runs with
    a value), mean, sd, the interval ci_low ... ci_high of the mean at the
    given confidence (Student's t) and theory; computed by the same code and
    in the same order (trial by trial) as tavrel-sim's --summary, so the
    numbers are the same. A measure no run has (PB_percent of an unbounded
    line, a server the combination lacks) gets no row; sd and the interval
    are <NA> with one value.
    """
    if not isinstance(frame, pandas.DataFrame):
        raise TypeError(f"summarize takes the DataFrame of tavrel.sweep, not {type(frame).__name__}")
    if isinstance(confidence, bool) or not isinstance(confidence, numbers.Real):
        raise TypeError(f"confidence takes a real number, not {type(confidence).__name__}")
    confidence = _tavrel.check_confidence(repr(float(confidence)))
    columns = list(frame.columns)
    for needed in ("combination", "trial"):
        if needed not in columns:
            raise ValueError(f"the frame has no column {needed!r}: summarize takes the DataFrame of tavrel.sweep")
    parameters = columns[columns.index("combination") + 1:columns.index("trial")]
    measures = [c for c in columns[columns.index("trial") + 1:] if not c.endswith(("_theory", "_theory_method"))]

    # Each combination's trials in trial order: the order the accumulators take them in.
    ordered = frame.sort_values(["combination", "trial"], kind="stable")
    rows = []
    for combination, runs in ordered.groupby("combination", sort=True):
        first = runs.iloc[0]
        for measure in measures:
            present = runs[measure].notna().to_numpy(dtype=bool)
            if not present.any():
                continue
            values = runs[measure].to_numpy(dtype=float, na_value=0.0)[present]
            n, mean, sd, ci_low, ci_high = _tavrel.summarize(values, confidence)
            theory = None
            method = None
            if measure + "_theory" in runs:
                # The first run with a value fixes the theory, as in the batch's summary.
                value = runs[measure + "_theory"].iloc[int(numpy.argmax(present))]
                theory = None if pandas.isna(value) else float(value)
            if measure + "_theory_method" in runs:
                value = runs[measure + "_theory_method"].iloc[int(numpy.argmax(present))]
                method = None if pandas.isna(value) else str(value)
            rows.append([combination, *(first[p] for p in parameters), measure, n, mean, sd, ci_low, ci_high, theory,
                         method])

    names = ["combination", *parameters, "measure", "n", "mean", "sd", "ci_low", "ci_high", "theory", "theory_method"]
    summary = pandas.DataFrame(rows, columns=names)
    summary["combination"] = summary["combination"].astype("int64")
    for p in parameters:
        summary[p] = summary[p].astype(frame[p].dtype)
    summary["n"] = summary["n"].astype("int64")
    summary["theory_method"] = summary["theory_method"].astype("string")
    for name in ("mean", "sd", "ci_low", "ci_high", "theory"):
        summary[name] = summary[name].astype("Float64")
    summary.attrs["confidence"] = confidence
    return summary
