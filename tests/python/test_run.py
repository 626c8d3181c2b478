import warnings

import pytest

import tavrel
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
        "W_theory"]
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


REFUSED = [
    # keywords, error, message: the window's own texts for what it checks
    ({"servers": 0}, ValueError, "1≦sにしてください"),
    ({"arrival_order": 0}, ValueError, "r≧1にしてください"),
    ({"service_order": -2, "service": "constant"}, ValueError, "k≧1にしてください"),
    ({"capacity": 0}, ValueError, "1≦Nにしてください"),
    ({"servers": 3}, ValueError, "ρ<1にしてください"),
    ({"end_time": 0.5}, ValueError, "1≦tにしてください"),
    ({"arrival_rate": 0}, ValueError, "0<λにしてください！"),
    ({"service_rate": -0.25}, ValueError, "0<μにしてください！"),
    ({"service_rate": 0, "unit": "time"}, ValueError, "0<μにしてください！"),
    ({"service": "uniform", "service_min": 0.35, "service_max": 0.15}, ValueError, "Min<Max にしてください"),
    ({"service": "uniform", "service_min": -1, "service_max": 0.15}, ValueError,
     "0<(Min.)<(Max.) にしてください！"),
    # Rates 0.5 to 1.5 serve 0.75 customers a time (mean time 4/3), not 1: lambda 0.9 overloads.
    ({"service": "uniform", "service_min": 0.5, "service_max": 1.5, "arrival_rate": 0.9, "servers": 1}, ValueError,
     "ρ<1にしてください"),
    ({"warmup": 1000}, ValueError, "0≦ウォームアップ<Tにしてください"),
    ({"warmup": -1}, ValueError, "0≦ウォームアップ<Tにしてください"),
    ({"arrival_rate": float("nan")}, ValueError, "'nan' は数値ではありません"),
    ({"end_time": float("inf")}, ValueError, "'inf' は数値ではありません"),
    ({"servers": 2**40}, ValueError, "'1099511627776' は整数ではありません"),
    ({"unit": "hours"}, ValueError, "unit takes one of 'rate', 'time', not 'hours'"),
    ({"generator": "mersenne"}, ValueError, "generator takes one of 'independent', 'sequential', not 'mersenne'"),
    ({"seed": -1}, ValueError, "seed of the independent generator is 0 ... 18446744073709551615, not -1"),
    ({"seed": 2**32, "generator": "sequential"}, ValueError, "seed of the sequential generator is 0 ... 4294967295"),
    ({"servers": 2.0}, TypeError, "servers takes an integer, not float"),
    ({"servers": True}, TypeError, "servers takes an integer, not bool"),
    ({"arrival_rate": "0.5"}, TypeError, "arrival_rate takes a real number, not str"),
    ({"service": 1}, TypeError, "service takes one of 'erlang', 'uniform', 'constant', not int"),
    ({"allow_overload": 1}, TypeError, "allow_overload takes True or False, not int"),
    ({"seed": 1.5}, TypeError, "seed takes an integer, not float"),
    ({"lambda_": 1}, TypeError, "unexpected keyword argument 'lambda_'"),
]


@pytest.mark.parametrize("keywords, error, message", REFUSED)
def test_bad_arguments_raise_with_the_windows_message(keywords, error, message):
    with pytest.raises(error) as raised:
        tavrel.run(**keywords)
    assert str(raised.value).startswith(message)


def test_a_fatal_stop_raises_and_the_interpreter_goes_on():
    with pytest.raises(tavrel.FatalError, match="Memory Allocation Error!!!!"):
        tavrel.run(servers=8_000_000, arrival_rate=0.1)
    assert isinstance(tavrel.FatalError("x"), RuntimeError)
    assert tavrel.run(end_time=10)["arrivals"] >= 0


def test_nobody_arriving_warns_with_the_windows_message():
    with pytest.warns(RuntimeWarning, match="来客数=0です！！パラメータを変えてください。"):
        values = tavrel.run(arrival_rate=0.000001, end_time=1)
    assert values["arrivals"] is None and values["L"] is None and values["busy_percent_4"] is None
