"""A run's values as the results table writes them, to compare with tavrel-sim's output."""
from tavrel import _tavrel


def general6(value):
    return _tavrel.number_text(value, True, 6)


def fixed4(value):
    return _tavrel.number_text(value, False, 6, 4)


def table_cells(values, servers, bounded):
    """A run's dict as the results table's columns 1 and 2, by row."""
    def theory(name):
        value = values[name + "_theory"]
        # The table marks an approximation of the extended theory.
        mark = "≒" if values.get(name + "_theory_method") == "approximation" else ""
        return "" if value is None else mark + fixed4(value)

    s = servers
    rows = {
        2: (str(values["arrivals"]), ""),
        3: (fixed4(values["rho"]), ""),
        4: (fixed4(values["P0_percent"]), theory("P0_percent")),
        7: (fixed4(values["all_busy_percent"]), theory("all_busy_percent")),
        s + 9: (general6(values["Lq"]), theory("Lq")),
        s + 10: (general6(values["Lq_max"]), ""),
        s + 11: (general6(values["L"]), theory("L")),
        s + 12: (general6(values["L_max"]), ""),
        s + 13: (fixed4(values["Wq"]), theory("Wq")),
        s + 14: (fixed4(values["Wq_max"]), ""),
        s + 15: (fixed4(values["W"]), theory("W")),
        s + 16: (fixed4(values["W_max"]), ""),
    }
    if bounded:
        rows[5] = (fixed4(values["PB_percent"]), theory("PB_percent"))
    for i in range(1, s + 1):
        rows[7 + i] = (fixed4(values[f"busy_percent_{i}"]), "")
    return rows
