"""tavrel.run: one run of the model."""
import warnings

from . import _settings, _tavrel


def run(*, seed=7, generator="independent", **settings):
    """One run with the given settings (see help(tavrel)); a dict of the
    measured values and, as <measure>_theory, the theory values, keyed by the
    measure names; None where there is no value.

    generator "independent" (default) draws from Philox4x32-10 keyed by the
    64-bit seed and run index 0; "sequential" from the window's 15-bit
    generator seeded with the 32-bit seed, giving exactly tavrel-sim's numbers
    for the same seed. The GIL is released while the model runs.

    When nobody arrives before the end time the window's message is given as
    a RuntimeWarning and every measured value but arrivals is None.
    """
    generator = _settings.generator_name(generator)
    seed = _settings.check_seed(seed, generator)
    checked = _settings.check(settings)
    values, message = _tavrel.run(checked, generator == "independent", seed)
    if message:
        warnings.warn(message, RuntimeWarning, stacklevel=2)
    return values
