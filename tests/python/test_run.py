import re
import warnings
from pathlib import Path
from xml.etree import ElementTree

import pytest

import tavrel
from tavrel import _messages
from tables import table_cells


SEQUENTIAL_CASES = [
    # (tavrel-sim options, the same settings as keywords)
    (["--seed", 1], {"seed": 1}),
    (["--seed", 7, "--lambda", 0.5, "--mu", 1, "--s", 1, "--k", 1, "--T", 10000],
     {"seed": 7, "arrival_rate": 0.5, "service_rate": 1, "servers": 1, "service_order": 1, "end_time": 10000}),
    (["--seed", 3, "--unit", "time", "--service", "uniform", "--min", 2, "--max", 6, "--lambda", 1.5, "--s", 2,
      "--N", 5, "--T", 500, "--allow-overload"],
     {"seed": 3, "unit": "time", "service": "uniform", "service_min": 2, "service_max": 6, "arrival_rate": 1.5,
      "servers": 2, "capacity": 5, "end_time": 500, "allow_overload": True}),
    (["--seed", 4294967295, "--r", 3, "--service", "constant", "--mu", 0.3, "--s", 3, "--T", 2000.5],
     {"seed": 2**32 - 1, "arrival_order": 3, "service": "constant", "service_rate": 0.3, "servers": 3,
      "end_time": 2000.5}),
    (["--seed", 11, "--lambda", 3, "--mu", 1, "--s", 2, "--allow-overload", "--k", 5, "--N", 30, "--T", 3000],
     {"seed": 11, "arrival_rate": 3, "service_rate": 1, "servers": 2, "allow_overload": True, "service_order": 5,
      "capacity": 30, "end_time": 3000}),
    (["--seed", 12, "--lambda", 0.7, "--mu", 1, "--s", 1, "--k", 1, "--T", 5000, "--warmup", 1234.5],
     {"seed": 12, "arrival_rate": 0.7, "service_rate": 1, "servers": 1, "service_order": 1, "end_time": 5000,
      "warmup": 1234.5}),
]


@pytest.mark.parametrize("options, keywords", SEQUENTIAL_CASES)
def test_sequential_generator_gives_tavrel_sims_table(tavrel_sim, options, keywords):
    table = [line.split("\t")[:3] for line in tavrel_sim(*options).splitlines()]
    values = tavrel.run(generator="sequential", **keywords)
    servers = keywords.get("servers", 4)
    assert len(table) == servers + 17
    for row, (measured, theory) in table_cells(values, servers, "capacity" in keywords).items():
        assert table[row][1:] == [measured, theory], table[row][0]


def test_values_are_plain_python_numbers_keyed_by_measure_in_the_tables_order():
    values = tavrel.run(arrival_rate=0.8, service_rate=0.25, servers=4, end_time=1000, seed=7)
    assert list(values) == [
        "arrivals", "rho", "P0_percent", "PB_percent", "all_busy_percent",
        "busy_percent_1", "busy_percent_2", "busy_percent_3", "busy_percent_4",
        "Lq", "Lq_max", "L", "L_max", "Wq", "Wq_max", "W", "W_max",
        "P0_percent_theory", "PB_percent_theory", "all_busy_percent_theory", "Lq_theory", "L_theory", "Wq_theory",
        "W_theory", "seed"]
    assert type(values["arrivals"]) is int and type(values["L"]) is float
    # Erlang service of order 2 has no theory; nor has an unbounded line a loss.
    assert values["L_theory"] is None and values["PB_percent"] is None


def test_independent_runs_depend_on_the_seed_only():
    settings = dict(arrival_rate=0.9, service_rate=1, servers=1, service_order=1, end_time=5000)
    first = tavrel.run(seed=2**64 - 1, **settings)
    assert tavrel.run(seed=2**64 - 1, **settings) == first
    assert tavrel.run(seed=5, **settings) != first
    assert first["L_theory"] == pytest.approx(9.0)


def test_uniform_service_rho_is_the_share_of_time_the_server_is_busy():
    # Service times uniform on (0.5, 1.5), mean 1, one arrival every 1.4: rho is
    # 1/1.4, as the measured busy share says, not the 0.5357 of the mean rate.
    values = tavrel.run(seed=11, end_time=100000, unit="time", service="uniform", service_min=0.5, service_max=1.5,
                        arrival_rate=1.4, servers=1)
    assert values["rho"] == pytest.approx(1 / 1.4, rel=1e-12)
    assert values["busy_percent_1"] == pytest.approx(100 / 1.4, abs=1)


JAPANESE = re.compile("[\u3040-\u30ff\u4e00-\u9fff\uff01-\uff5e]")

REFUSED = [
    # keywords, error, message: English, naming the keywords; the window's English text for what it checks
    ({"servers": 0}, ValueError, "servers=0: Please make s ≥ 1"),
    ({"arrival_order": 0}, ValueError, "arrival_order=0: Please make r ≥ 1"),
    ({"service_order": -2, "service": "constant"}, ValueError, "service_order=-2: Please make k ≥ 1"),
    ({"capacity": 0}, ValueError, "capacity=0: Please make N ≥ 1"),
    ({"servers": 3}, ValueError,
     "arrival_rate=0.8, service_rate=0.25, servers=3, allow_overload=False: Please make ρ < 1"),
    ({"service": "uniform", "service_min": 0.1, "service_max": 0.2, "servers": 4, "arrival_rate": 0.7}, ValueError,
     "arrival_rate=0.7, service_min=0.1, service_max=0.2, servers=4, allow_overload=False: Please make ρ < 1"),
    ({"end_time": 0.5}, ValueError, "end_time=0.5: Please make the end time T ≥ 1"),
    ({"arrival_rate": 0}, ValueError, "arrival_rate=0: Please make λ > 0!"),
    ({"service_rate": -0.25}, ValueError, "service_rate=-0.25: Please make μ > 0!"),
    ({"service_rate": 0, "unit": "time"}, ValueError, "service_rate=0: Please make μ > 0!"),
    ({"service": "uniform", "service_min": 0.35, "service_max": 0.15}, ValueError,
     "service_min=0.35, service_max=0.15: Please make Min. < Max."),
    ({"service": "uniform", "service_min": -1, "service_max": 0.15}, ValueError,
     "service_min=-1, service_max=0.15: Please make 0 < Min. < Max.!"),
    # Rates 0.5 to 1.5 serve 0.75 customers a time (mean time 4/3), not 1: lambda 0.9 overloads.
    ({"service": "uniform", "service_min": 0.5, "service_max": 1.5, "arrival_rate": 0.9, "servers": 1}, ValueError,
     "arrival_rate=0.9, service_min=0.5, service_max=1.5, servers=1, allow_overload=False: Please make ρ < 1"),
    ({"warmup": 1000}, ValueError, "warmup=1000, end_time=1000: Please make 0 ≤ warm-up < T"),
    ({"warmup": -1}, ValueError, "warmup=-1, end_time=1000: Please make 0 ≤ warm-up < T"),
    ({"arrival_rate": float("nan")}, ValueError, "arrival_rate must be a finite number, got nan"),
    ({"end_time": float("inf")}, ValueError, "end_time must be a finite number, got inf"),
    ({"end_time": 10**400}, ValueError, "end_time must be a finite number, got 1000"),
    ({"servers": 2**40}, ValueError, "servers must be at most 2147483647, got 1099511627776"),
    ({"capacity": -2**63}, ValueError, "capacity must be at most 2147483647, got -9223372036854775808"),
    ({"service": "exponential", "service_order": 3}, ValueError,
     "service='exponential' is Erlang service of order 1: service_order must be 1, got 3"),
    ({"unit": "hours"}, ValueError, "unit must be one of 'rate', 'time', got 'hours'"),
    ({"generator": "mersenne"}, ValueError,
     "generator must be one of 'independent', 'sequential', got 'mersenne'"),
    ({"seed": -1}, ValueError, "seed of the independent generator must be 0 ... 18446744073709551615, got -1"),
    ({"seed": 2**32, "generator": "sequential"}, ValueError,
     "seed of the sequential generator must be 0 ... 4294967295"),
    ({"servers": 2.0}, TypeError, "servers takes an integer, not float"),
    ({"servers": True}, TypeError, "servers takes an integer, not bool"),
    ({"arrival_rate": "0.5"}, TypeError, "arrival_rate takes a real number, not str"),
    ({"service": 1}, TypeError, "service takes one of 'erlang', 'exponential', 'uniform', 'constant', not int"),
    ({"allow_overload": 1}, TypeError, "allow_overload takes True or False, not int"),
    ({"seed": 1.5}, TypeError, "seed takes an integer, not float"),
    ({"lambda_": 1}, TypeError, "run() got an unexpected keyword argument 'lambda_'"),
]


@pytest.mark.parametrize("keywords, error, message", REFUSED)
def test_bad_arguments_raise_in_english_naming_the_keyword(keywords, error, message):
    with pytest.raises(error) as raised:
        tavrel.run(**keywords)
    assert str(raised.value).startswith(message)
    assert not JAPANESE.search(str(raised.value))


def test_the_english_texts_are_the_windows_own_translations():
    translations = ElementTree.parse(Path(__file__).parents[2] / "ui" / "translations" / "tavrel_en.ts")
    window = {message.findtext("source"): message.findtext("translation")
              for message in translations.getroot().iter("message")}
    for text, (english, _) in _messages.WINDOW_TEXTS.items():
        assert window[text] == english, text


def test_seed_none_takes_fresh_entropy_and_returns_the_seed_used():
    settings = dict(arrival_rate=0.9, service_rate=1, servers=1, service_order=1, end_time=200)
    first, second = tavrel.run(**settings), tavrel.run(**settings)
    assert first["seed"] != second["seed"] and first["L"] != second["L"]
    assert tavrel.run(seed=first["seed"], **settings) == first
    sequential = tavrel.run(generator="sequential", **settings)
    assert 0 <= sequential["seed"] < 2**32
    assert tavrel.run(generator="sequential", seed=sequential["seed"], **settings) == sequential


def test_exponential_service_is_erlang_of_order_one():
    settings = dict(arrival_rate=0.9, service_rate=1, servers=1, end_time=500, seed=4)
    exponential = tavrel.run(service="exponential", **settings)
    assert exponential == tavrel.run(service="erlang", service_order=1, **settings)
    assert exponential["L_theory"] == pytest.approx(9.0)


def test_a_fatal_stop_raises_and_the_interpreter_goes_on():
    with pytest.raises(tavrel.FatalError, match="Memory Allocation Error!!!!"):
        tavrel.run(servers=8_000_000, arrival_rate=0.1)
    assert isinstance(tavrel.FatalError("x"), RuntimeError)
    assert tavrel.run(end_time=10)["arrivals"] >= 0


def test_nobody_arriving_warns_and_gives_the_empty_systems_values():
    with pytest.warns(RuntimeWarning, match=r"^No customer arrived!! Please change the parameters\.$"):
        values = tavrel.run(arrival_rate=0.000001, end_time=1, capacity=5, service="exponential")
    empty = {"arrivals": 0, "P0_percent": 100.0, "PB_percent": 0.0, "all_busy_percent": 0.0, "Lq": 0.0, "Lq_max": 0.0,
             "L": 0.0, "L_max": 0.0, **{f"busy_percent_{i}": 0.0 for i in range(1, 5)},
             "Wq": None, "Wq_max": None, "W": None, "W_max": None}
    assert {name: values[name] for name in empty} == empty
    assert type(values["arrivals"]) is int and values["L_theory"] is not None
