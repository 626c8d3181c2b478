"""The keywords of tavrel.run and tavrel.sweep as the window's controls.

Every keyword sets the control the window reads for it; a keyword not given
keeps the control's value in a new window. The checks are then the window's
own (tavrel._tavrel.check), so a refused value raises ValueError with the
window's message.
"""
import numbers

import numpy

from . import _tavrel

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
    # Unlike the window, extended by default: the package has no older
    # behaviour to keep; "textbook" gives the textbook cases only.
    "theory": ("theory", "CheckBox12", "extended"),
}

SERVICES = ("erlang", "uniform", "constant")
UNITS = ("rate", "time")
THEORIES = ("textbook", "extended")
GENERATORS = ("independent", "sequential")
SEED_LIMITS = {"independent": 2**64, "sequential": 2**32}


def _type_name(value):
    return type(value).__name__


def _real_text(name, value):
    """The shortest text that reads back as exactly this double."""
    if isinstance(value, (bool, numpy.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} takes a real number, not {_type_name(value)}")
    try:
        number = float(value)
    except OverflowError:
        raise ValueError(f"{name}: {value!r} is out of the range of a double") from None
    # repr reads back as the same double; "inf" and "nan" are refused by the
    # window's own conversion.
    return repr(number)


def _int_text(name, value):
    if isinstance(value, (bool, numpy.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} takes an integer, not {_type_name(value)}")
    return str(int(value))


def _choice(name, value, choices):
    if not isinstance(value, str):
        raise TypeError(f"{name} takes one of {', '.join(map(repr, choices))}, not {_type_name(value)}")
    if value not in choices:
        raise ValueError(f"{name} takes one of {', '.join(map(repr, choices))}, not {value!r}")
    return value


def controls(settings):
    """The (control, value) pairs that the keywords in `settings` set."""
    pairs = []
    if "theory" not in settings:
        pairs.append(("CheckBox12", True))
    for name, value in settings.items():
        if name not in KEYWORDS:
            raise TypeError(f"unexpected keyword argument {name!r}; the settings are {', '.join(KEYWORDS)}")
        kind, control, _ = KEYWORDS[name]
        if kind == "real":
            pairs.append((control, _real_text(name, value)))
        elif kind == "int":
            pairs.append((control, _int_text(name, value)))
        elif kind == "capacity":
            # None is the unbounded line of CheckBox2.
            pairs.append(("CheckBox2", value is None))
            if value is not None:
                pairs.append((control, _int_text(name, value)))
        elif kind == "service":
            chosen = _choice(name, value, SERVICES)
            for button, service in zip(("RadioButton1", "RadioButton2", "RadioButton3"), SERVICES):
                pairs.append((button, chosen == service))
        elif kind == "theory":
            pairs.append((control, _choice(name, value, THEORIES) == "extended"))
        elif kind == "unit":
            pairs.append((control, UNITS.index(_choice(name, value, UNITS))))
        elif kind == "bool":
            if not isinstance(value, (bool, numpy.bool_)):
                raise TypeError(f"{name} takes True or False, not {_type_name(value)}")
            pairs.append((control, bool(value)))
    return pairs


def check(settings):
    """The checked settings of one run (ValueError with the window's message if refused)."""
    return _tavrel.check(controls(settings))


def generator_name(generator):
    return _choice("generator", generator, GENERATORS)


def check_seed(seed, generator):
    if isinstance(seed, (bool, numpy.bool_)) or not isinstance(seed, numbers.Integral):
        raise TypeError(f"seed takes an integer, not {_type_name(seed)}")
    limit = SEED_LIMITS[generator]
    if not 0 <= seed < limit:
        raise ValueError(f"seed of the {generator} generator is 0 ... {limit - 1}, not {seed}")
    return int(seed)
