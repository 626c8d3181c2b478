import csv
import io
import warnings

import numpy
import pandas
import pytest

import tavrel

SETTINGS = dict(arrival_rate=0.5, service_rate=1, service_order=1, end_time=2000, capacity=6)
WITHOUT_RATE = {name: value for name, value in SETTINGS.items() if name != "arrival_rate"}


@pytest.mark.parametrize("end_time, trials", [(2000, 4), (1, 30)], ids=["long", "mostly-nobody-arrives"])
def test_summary_is_tavrel_sims_summary_of_the_same_runs(tavrel_sim, tmp_path, end_time, trials):
    seed = 2**40 + 5
    summary_file = tmp_path / "summary.csv"
    tavrel_sim("--seed", seed, "--batch", "--streams", "independent", "--trials", trials, "--lambda", 0.5, "--mu", 1,
               "--k", 1, "--T", end_time, "--N", 6, "--sweep", "s=1:2:1", "--out", tmp_path / "batch.txt",
               "--summary", summary_file, "--confidence", 0.9, "--theory", "extended")
    expected = list(csv.DictReader(io.StringIO(summary_file.read_text())))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        frame = tavrel.sweep({"servers": [1, 2]}, trials=trials, seed=seed, **dict(SETTINGS, end_time=end_time))
    summary = tavrel.summarize(frame, confidence=0.9)
    assert list(summary.columns) == ["combination", "servers", "measure", "n", "mean", "sd", "ci_low", "ci_high",
                                     "theory", "theory_method"]
    assert len(summary) == len(expected)
    for row, want in zip(summary.itertuples(index=False), expected):
        assert (row.combination + 1, row.servers, row.measure, row.n) == \
               (int(want["combination"]), int(want["s"]), want["measure"], int(want["n"]))
        for name in ("mean", "sd", "ci_low", "ci_high", "theory"):
            got = getattr(row, name)
            assert (None if pandas.isna(got) else got) == (float(want[name]) if want[name] else None), \
                (row.combination, row.measure, name)
        assert (None if pandas.isna(row.theory_method) else row.theory_method) == (want["theory_method"] or None)


def test_summary_takes_each_combinations_trials_in_trial_order_whatever_the_frames_order():
    frame = tavrel.sweep({"servers": [1, 2]}, trials=5, seed=3, **SETTINGS)
    shuffled = frame.sample(frac=1.0, random_state=numpy.random.RandomState(1))
    pandas.testing.assert_frame_equal(tavrel.summarize(shuffled), tavrel.summarize(frame))


def test_one_trial_has_a_mean_but_no_spread_and_a_lacking_measure_no_row():
    summary = tavrel.summarize(tavrel.sweep({"servers": [2]}, trials=1, arrival_rate=0.5, service_rate=1,
                                            service_order=1, end_time=500))
    assert (summary["n"] == 1).all()
    assert summary["sd"].isna().all() and summary["ci_low"].isna().all() and summary["ci_high"].isna().all()
    assert "PB_percent" not in set(summary["measure"])  # an unbounded line loses nobody
    assert summary.set_index("measure").loc["L", "theory"] == pytest.approx(0.5333, abs=1e-4)


def test_runs_where_nobody_arrived_count_as_an_empty_system_for_every_measure_but_the_times():
    # lambda = 0.5, T = 1: about 6 runs in 10 see nobody. Worked out by hand from the frame: every run counts
    # for arrivals, L, P0 and the shares, with 0 (100 for P0) where nobody came; W only where somebody did.
    with pytest.warns(RuntimeWarning, match="No customer arrived"):
        frame = tavrel.sweep({"arrival_rate": [0.5]}, trials=200, seed=8, service_rate=1, service_order=1, servers=1,
                             end_time=1)
    nobody = frame["arrivals"] == 0
    assert 0 < nobody.sum() < 200
    assert (frame.loc[nobody, ["L", "Lq", "L_max", "Lq_max", "all_busy_percent", "busy_percent_1"]] == 0).all().all()
    assert (frame.loc[nobody, "P0_percent"] == 100).all() and frame.loc[nobody, ["W", "Wq"]].isna().all().all()
    summary = tavrel.summarize(frame).set_index("measure")
    for measure in ("arrivals", "P0_percent", "L", "Lq", "busy_percent_1"):
        assert summary.loc[measure, "n"] == 200
        assert summary.loc[measure, "mean"] == pytest.approx(frame[measure].sum() / 200, rel=1e-12)
    assert summary.loc["W", "n"] == summary.loc["Wq", "n"] == 200 - nobody.sum()
    assert summary.loc["W", "mean"] == pytest.approx(frame.loc[~nobody, "W"].mean(), rel=1e-12)
    assert summary.loc["arrivals", "ci_low"] < 0.5 < summary.loc["arrivals", "ci_high"]


def test_concatenated_sweeps_stay_apart_and_the_columns_order_does_not_matter():
    first = tavrel.sweep({"arrival_rate": [0.5]}, trials=3, seed=1, **WITHOUT_RATE)
    second = tavrel.sweep({"arrival_rate": [0.9]}, trials=3, seed=2, **WITHOUT_RATE)
    summary = tavrel.summarize(pandas.concat([first, second], ignore_index=True))
    assert sorted(set(summary["arrival_rate"])) == [0.5, 0.9]
    assert (summary["n"] == 3).all()
    for part, rate in ((first, 0.5), (second, 0.9)):
        alone = tavrel.summarize(part).drop(columns="combination").reset_index(drop=True)
        together = summary[summary["arrival_rate"] == rate].drop(columns="combination").reset_index(drop=True)
        pandas.testing.assert_frame_equal(together, alone)
    reordered = first[list(reversed(first.columns))]
    pandas.testing.assert_frame_equal(tavrel.summarize(reordered), tavrel.summarize(first))


def test_a_run_given_twice_is_refused():
    frame = tavrel.sweep({"arrival_rate": [0.5]}, trials=3, seed=1, **WITHOUT_RATE)
    with pytest.raises(ValueError, match=r"^the frame has trial 0 of arrival_rate=0.5 more than once \(3 repeated"):
        tavrel.summarize(pandas.concat([frame, frame]))


def test_the_summary_is_plain_numpy_columns_that_pandas_plots():
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    summary = tavrel.summarize(tavrel.sweep({"arrival_rate": [0.3, 0.5]}, trials=3, seed=1, **WITHOUT_RATE))
    assert {c: str(summary[c].dtype) for c in summary.columns if summary[c].dtype not in (numpy.int64, numpy.float64)} \
        == {"measure": "object", "theory_method": "string"}
    L = summary[summary["measure"] == "L"]
    L.plot(x="arrival_rate", y="mean", yerr=L["mean"] - L["ci_low"])
    assert summary[["mean", "sd", "ci_low", "ci_high", "theory"]].to_numpy(float).dtype == numpy.float64


@pytest.mark.parametrize("argument, error, message", [
    ({"confidence": 1.0}, ValueError, "confidence=1.0: Please make 0 < confidence level < 1"),
    ({"confidence": 0}, ValueError, "confidence=0: Please make 0 < confidence level < 1"),
    ({"confidence": float("nan")}, ValueError, "confidence must be a finite number, got nan"),
    ({"confidence": 10**400}, ValueError, "confidence must be a finite number, got 1000"),
    ({"confidence": "0.9"}, TypeError, "confidence takes a real number, not str"),
    ({"frame": [1, 2]}, TypeError, "summarize takes the DataFrame of tavrel.sweep, not list"),
    ({"frame": pandas.DataFrame({"L": [1.0]})}, ValueError,
     "the frame lacks column 'trial' and a parameter column (arrival_rate, servers, ...): summarize takes"),
    ({"frame": pandas.DataFrame({"servers": [1], "trial": [0]})}, ValueError,
     "the frame lacks a measure column (arrivals, L, ...)"),
])
def test_bad_arguments_are_refused(argument, error, message):
    arguments = {"frame": tavrel.sweep({"servers": [4]}, trials=2, end_time=100), **argument}
    with pytest.raises(error) as raised:
        tavrel.summarize(**arguments)
    assert str(raised.value).startswith(message)
