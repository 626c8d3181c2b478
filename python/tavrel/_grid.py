"""A sweep's grid: every combination of the values given per parameter."""
import collections.abc
import itertools
import math

from . import _settings


def _values(name, values):
    if isinstance(values, (str, bytes)) or not isinstance(values, collections.abc.Iterable):
        raise TypeError(f"grid[{name!r}] takes an iterable of values (a list, a range, an array), "
                        f"not {type(values).__name__}")
    values = list(values)
    if not values:
        raise ValueError(f"grid[{name!r}] has no values")
    return values


def _describe(names, combination):
    return ", ".join(f"{name}={value!r}" for name, value in zip(names, combination))


def value_lists(grid, fixed):
    """The grid's parameter names and each one's values, the names checked."""
    if not isinstance(grid, collections.abc.Mapping):
        raise TypeError(f"grid takes a dict of parameter name to values, not {type(grid).__name__}")
    if not grid:
        raise ValueError("grid has no parameters: give at least one parameter and its values")
    for name in grid:
        if name not in _settings.KEYWORDS:
            raise ValueError(f"grid: no parameter named {name!r}; the parameters are {', '.join(_settings.KEYWORDS)}")
        if name in fixed:
            raise TypeError(f"{name} is given both in the grid and as a keyword")
    names = list(grid)
    return names, [_values(name, grid[name]) for name in names]


def combination_count(value_lists):
    return math.prod(len(values) for values in value_lists)


def combinations(names, value_lists, fixed):
    """Each combination's values (the first name outermost) and its
    controls and checked settings, every one checked before any run."""
    _settings.controls(fixed)  # a bad fixed keyword is named as itself, before any combination
    rows, controls, settings = [], [], []
    for combination in itertools.product(*value_lists):
        chosen = dict(fixed)
        chosen.update(zip(names, combination))
        try:
            pairs = _settings.controls(chosen)
            checked = _settings.check_pairs(pairs, chosen)
        except (TypeError, ValueError) as error:
            raise type(error)(f"{error} (combination {len(rows)}: {_describe(names, combination)})") from None
        rows.append(combination)
        controls.append(pairs)
        settings.append(checked)
    return rows, controls, settings
