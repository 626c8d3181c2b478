import csv
import io

import numpy
import pandas
import pytest

import tavrel

SETTINGS = dict(arrival_rate=0.5, service_rate=1, service_order=1, end_time=2000, capacity=6)


def test_summary_is_tavrel_sims_summary_of_the_same_runs(tavrel_sim, tmp_path):
    seed, trials = 2**40 + 5, 4
    summary_file = tmp_path / "summary.csv"
    tavrel_sim("--seed", seed, "--batch", "--streams", "independent", "--trials", trials, "--lambda", 0.5, "--mu", 1,
               "--k", 1, "--T", 2000, "--N", 6, "--sweep", "s=1:2:1", "--out", tmp_path / "batch.txt",
               "--summary", summary_file, "--confidence", 0.9, "--theory", "extended")
    expected = list(csv.DictReader(io.StringIO(summary_file.read_text())))
    frame = tavrel.sweep({"servers": [1, 2]}, trials=trials, seed=seed, **SETTINGS)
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


@pytest.mark.parametrize("argument, error, message", [
    ({"confidence": 1.0}, ValueError, "0<信頼水準<1にしてください"),
    ({"confidence": 0}, ValueError, "0<信頼水準<1にしてください"),
    ({"confidence": float("nan")}, ValueError, "'nan' は数値ではありません"),
    ({"confidence": "0.9"}, TypeError, "confidence takes a real number, not str"),
    ({"frame": [1, 2]}, TypeError, "summarize takes the DataFrame of tavrel.sweep, not list"),
    ({"frame": pandas.DataFrame({"L": [1.0]})}, ValueError, "the frame has no column 'combination'"),
])
def test_bad_arguments_are_refused(argument, error, message):
    arguments = {"frame": tavrel.sweep({"servers": [4]}, trials=2, end_time=100), **argument}
    with pytest.raises(error) as raised:
        tavrel.summarize(**arguments)
    assert str(raised.value).startswith(message)
