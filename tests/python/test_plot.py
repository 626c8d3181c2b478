import numpy
import pytest

import tavrel

matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
from matplotlib import pyplot  # noqa: E402  (after the backend is chosen)

SETTINGS = dict(service_rate=1, service_order=1, end_time=3000, seed=5)


@pytest.fixture(scope="module")
def summary():
    return tavrel.summarize(tavrel.sweep({"arrival_rate": [0.3, 0.5, 0.7], "servers": [1, 2]}, trials=4, **SETTINGS))


def test_bars_and_theory_hold_the_summarys_numbers(summary):
    figure, ax = pyplot.subplots()
    assert tavrel.plot(summary, measure="L", x="arrival_rate", ax=ax) is ax
    assert len(ax.containers) == 2  # one series per number of servers
    for container, servers in zip(ax.containers, (1, 2)):
        want = summary[(summary["measure"] == "L") & (summary["servers"] == servers)].sort_values("arrival_rate")
        line, _, (bars,) = container.lines
        assert list(line.get_xdata()) == [0.3, 0.5, 0.7]
        assert list(line.get_ydata()) == list(want["mean"])
        ends = numpy.array([[low[1], high[1]] for low, high in bars.get_segments()])
        numpy.testing.assert_allclose(ends, want[["ci_low", "ci_high"]].to_numpy(), rtol=1e-12)
    dashed = [line for line in ax.lines if line.get_linestyle() == "--"]
    assert [list(line.get_ydata()) for line in dashed] == [
        list(summary[(summary["measure"] == "L") & (summary["servers"] == s)].sort_values("arrival_rate")["theory"])
        for s in (1, 2)]
    assert sorted(t.get_text() for t in ax.get_legend().get_texts()) == ["servers=1", "servers=1, theory",
                                                                         "servers=2", "servers=2, theory"]
    assert ax.get_xlabel() == "arrival rate λ (per time unit)" and ax.get_ylabel() == "mean number in the system L"
    # The legend stands right of the axes, outside the data.
    figure.canvas.draw()
    assert ax.get_legend().get_window_extent().x0 > ax.get_window_extent().x1
    pyplot.close(figure)


def test_a_new_axes_without_one_and_clear_refusals(summary):
    ax = tavrel.plot(summary, measure="W", x="servers")
    assert len(ax.containers) == 3  # one per arrival rate
    pyplot.close(ax.figure)
    with pytest.raises(ValueError, match="^measure must be one the summary holds .*got 'Z'"):
        tavrel.plot(summary, measure="Z")
    with pytest.raises(ValueError, match="^x must be a parameter column of the summary .*got 'trial'"):
        tavrel.plot(summary, x="trial")
    with pytest.raises(TypeError, match="^plot takes the DataFrame of tavrel.summarize"):
        tavrel.plot([1, 2])
