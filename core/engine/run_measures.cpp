#include "engine/run_measures.h"

namespace {

// The same product as the results table's theory cell, so both show one number.
std::optional<double> Percent(const std::optional<double>& fraction)
{
    if (!fraction) return std::nullopt;
    return *fraction * 100;
}

// The one list of measures and their order. visit(name, server, value,
// theory): server is 1 ... s for the per-server shares (name is then the
// prefix), 0 otherwise. A run that admitted nobody and was not counted has none; one that
// measured an empty system has no waiting or sojourn time; one that
// admitted nobody into a system that was not empty has its arrivals alone.
template <typename Visit>
void Each_measure(const Run_measures& run, Visit visit)
{
    if (!run.measured && !run.counted) return;
    visit("arrivals", 0, run.arrivals, std::nullopt);
    if (!run.measured && !run.empty) return;
    visit("rho", 0, run.rho, std::nullopt);
    visit("P0_percent", 0, run.P0_percent, Percent(run.theory.P0));
    if (run.PB_percent) visit("PB_percent", 0, *run.PB_percent, Percent(run.theory.PB));
    visit("all_busy_percent", 0, run.all_busy_percent, Percent(run.theory.C));
    for (size_t i = 0; i < run.busy_percent.size(); ++i)
        visit("busy_percent_", static_cast<int>(i + 1), run.busy_percent[i], std::nullopt);
    visit("Lq", 0, run.Lq, run.theory.Lq);
    visit("Lq_max", 0, run.Lq_max, std::nullopt);
    visit("L", 0, run.L, run.theory.L);
    visit("L_max", 0, run.L_max, std::nullopt);
    if (!run.measured) return;
    visit("Wq", 0, run.Wq, run.theory.Wq);
    visit("Wq_max", 0, run.Wq_max, std::nullopt);
    visit("W", 0, run.W, run.theory.W);
    visit("W_max", 0, run.W_max, std::nullopt);
}

}  // namespace

std::vector<Measure_value> Measure_values(const Run_measures& run)
{
    std::vector<Measure_value> values;
    values.reserve(13 + run.busy_percent.size());
    Each_measure(run, [&](const char* name, int server, double value, std::optional<double> theory) {
        values.push_back({server ? name + std::to_string(server) : std::string(name), value, theory});
    });
    return values;
}

void Measure_numbers(const Run_measures& run, std::vector<double>& values)
{
    values.clear();
    Each_measure(run, [&](const char*, int, double value, const std::optional<double>&) { values.push_back(value); });
}
