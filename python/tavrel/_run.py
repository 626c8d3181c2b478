"""tavrel.run: one run of the model."""
from __future__ import annotations

import warnings
from typing import Literal, Optional

from . import _messages, _settings, _tavrel

Service = Literal["erlang", "exponential", "uniform", "constant"]
Unit = Literal["rate", "time"]
Generator = Literal["independent", "sequential"]
# "extended": a theory value for every queue, with its method; "textbook": the textbook cases only.
Theory = Literal["textbook", "extended"]


def run(*, arrival_rate: float = 0.80, service_rate: float = 0.25, servers: int = 4, end_time: float = 1000,
        capacity: Optional[int] = None, arrival_order: int = 1, service_order: int = 2, service: Service = "erlang",
        service_min: float = 0.15, service_max: float = 0.35, unit: Unit = "rate", allow_overload: bool = False,
        warmup: float = 0, theory: Theory = "extended", seed: Optional[int] = None,
        generator: Generator = "independent") -> dict[str, float | int | None]:
    """One run with the given settings (see help(tavrel)); a dict of the
    measured values and, as <measure>_theory, the theory values, keyed by the
    measure names, None where there is no value; then "seed", the seed used.

    seed: None (default) takes fresh entropy from the system, as numpy does;
    the seed used is returned under "seed", so the run can be made again.

    generator "independent" (default) draws from Philox4x32-10 keyed by the
    64-bit seed and run index 0; "sequential" from the window's 15-bit
    generator seeded with the 32-bit seed, giving exactly tavrel-sim's numbers
    for the same seed. The GIL is released while the model runs.

    When nobody arrives before the end time the window's message is given as
    a RuntimeWarning; the run measured an empty system: arrivals, L, Lq and
    their maxima, the loss and every busy share are 0, P0_percent 100, and
    W, Wq and their maxima None (nobody to time).
    """
    settings = {name: value for name, value in locals().items() if name in _settings.KEYWORDS}
    generator = _settings.generator_name(generator)
    seed = _settings.check_seed(seed, generator)
    checked = _settings.check(settings)
    try:
        values, message = _tavrel.run(checked, generator == "independent", seed)
    except ValueError as error:
        raise ValueError(_messages.run_error(str(error), settings)) from None
    if message:
        warnings.warn(_messages.english(message), RuntimeWarning, stacklevel=2)
    values["seed"] = seed
    return values
