"""The keywords of tavrel.run and tavrel.sweep as the window's controls.

Every keyword sets the control the window reads for it; a keyword not given
keeps the control's value in a new window. The checks are then the window's
own (tavrel._tavrel.check); a refused value raises ValueError with the
window's English message, naming the keywords and their values.
"""
import math
import numbers
import secrets

import numpy

from . import _messages, _tavrel

# keyword: (kind, control, default as the new window shows it)
KEYWORDS = {
    "arrival_rate": ("real", "Edit2", 0.80),
    "service_rate": ("real", "Edit3", 0.25),
    "servers": ("int", "Edit1", 4),
    "end_time": ("real", "Edit6", 1000),
    "capacity": ("capacity", "Edit8", None),
    "arrival_order": ("int", "Edit9", 1),
    "service_order": ("int", "Edit10", 2),
    "service": ("service", None, "erlang"),
    "service_min": ("real", "Edit4", 0.15),
    "service_max": ("real", "Edit7", 0.35),
    "unit": ("unit", "RadioGroup2", "rate"),
    "allow_overload": ("bool", "CheckBox1", False),
    "warmup": ("real", "Edit39", 0),
}

# "exponential" is Erlang service of order 1, the name the summary uses.
SERVICES = ("erlang", "exponential", "uniform", "constant")
INT_LIMIT = 2**31 - 1  # the window's whole numbers are C ints
UNITS = ("rate", "time")
GENERATORS = ("independent", "sequential")
SEED_LIMITS = {"independent": 2**64, "sequential": 2**32}


def _type_name(value):
    return type(value).__name__


def real(name, value):
    """A finite real number as a float."""
    if isinstance(value, (bool, numpy.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} takes a real number, not {_type_name(value)}")
    try:
        number = float(value)
    except OverflowError:
        number = math.inf
    if not math.isfinite(number):
        raise ValueError(f"{name} must be a finite number, got {value!r}")
    return number


def _real_text(name, value):
    """The shortest text that reads back as exactly this double."""
    return repr(real(name, value))


def _int_text(name, value):
    if isinstance(value, (bool, numpy.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} takes an integer, not {_type_name(value)}")
    if not -INT_LIMIT - 1 <= value <= INT_LIMIT:
        raise ValueError(f"{name} must be at most {INT_LIMIT}, got {value}")
    return str(int(value))


def unbounded(value):
    """None or infinity: the unbounded line (a frame shows it as inf)."""
    if value is None:
        return True
    return isinstance(value, numbers.Real) and not isinstance(value, (bool, numpy.bool_)) and value == math.inf


def _choice(name, value, choices):
    if not isinstance(value, str):
        raise TypeError(f"{name} takes one of {', '.join(map(repr, choices))}, not {_type_name(value)}")
    if value not in choices:
        raise ValueError(f"{name} must be one of {', '.join(map(repr, choices))}, got {value!r}")
    return value


def controls(settings):
    """The (control, value) pairs that the keywords in `settings` set."""
    pairs = []
    exponential = False
    for name, value in settings.items():
        if name not in KEYWORDS:
            raise TypeError(f"unexpected keyword argument {name!r}; the settings are {', '.join(KEYWORDS)}")
        kind, control, _ = KEYWORDS[name]
        if kind == "real":
            pairs.append((control, _real_text(name, value)))
        elif kind == "int":
            pairs.append((control, _int_text(name, value)))
        elif kind == "capacity":
            # None (or inf) is the unbounded line of CheckBox2.
            pairs.append(("CheckBox2", unbounded(value)))
            if not unbounded(value):
                # A frame's capacity column is float64 where a sweep had an unbounded line: 8.0 is 8.
                if isinstance(value, (float, numpy.floating)) and math.isfinite(value) and value == int(value):
                    value = int(value)
                pairs.append((control, _int_text(name, value)))
        elif kind == "service":
            chosen = _choice(name, value, SERVICES)
            if chosen == "exponential":
                order = settings.get("service_order", 1)
                if order not in (1, KEYWORDS["service_order"][2]):
                    raise ValueError(f"service='exponential' is Erlang service of order 1: "
                                     f"service_order must be 1, got {order!r}")
                exponential = True
                chosen = "erlang"
            for button, service in zip(("RadioButton1", "RadioButton2", "RadioButton3"),
                                       ("erlang", "uniform", "constant")):
                pairs.append((button, chosen == service))
        elif kind == "unit":
            pairs.append((control, UNITS.index(_choice(name, value, UNITS))))
        elif kind == "bool":
            if not isinstance(value, (bool, numpy.bool_)):
                raise TypeError(f"{name} takes True or False, not {_type_name(value)}")
            pairs.append((control, bool(value)))
    if exponential:
        pairs.append(("Edit10", "1"))  # after service_order's own
    return pairs


def check_pairs(pairs, settings):
    """The engine's check of the controls; a refusal names the keywords it is about."""
    try:
        return _tavrel.check(pairs)
    except ValueError as error:
        raise ValueError(_messages.refusal(str(error), full(settings))) from None


def full(settings):
    """The settings with every keyword not given at its default."""
    everything = {name: default for name, (_, _, default) in KEYWORDS.items()}
    everything.update(settings)
    return everything


def check(settings):
    """The checked settings of one run (ValueError with the window's message if refused)."""
    return check_pairs(controls(settings), settings)


def generator_name(generator):
    return _choice("generator", generator, GENERATORS)


def fresh_seed(generator):
    """A seed of fresh entropy from the system, as numpy takes one for seed=None."""
    return secrets.randbits(SEED_LIMITS[generator].bit_length() - 1)


def check_seed(seed, generator):
    if seed is None:
        return fresh_seed(generator)
    if isinstance(seed, (bool, numpy.bool_)) or not isinstance(seed, numbers.Integral):
        raise TypeError(f"seed takes an integer, not {_type_name(seed)}")
    limit = SEED_LIMITS[generator]
    if not 0 <= seed < limit:
        raise ValueError(f"seed of the {generator} generator must be 0 ... {limit - 1}, got {seed}")
    return int(seed)
