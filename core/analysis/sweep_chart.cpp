#include "analysis/sweep_chart.h"

#include "analysis/summary_csv.h"

#include <algorithm>
#include <map>

namespace {

constexpr Sweep_parameter all_parameters[] = {Sweep_parameter::r,   Sweep_parameter::lambda, Sweep_parameter::k,
                                              Sweep_parameter::mu,  Sweep_parameter::min,    Sweep_parameter::max,
                                              Sweep_parameter::s,   Sweep_parameter::N};

std::string Value_text(Sweep_parameter parameter, double value)
{
    if (parameter == Sweep_parameter::N && value == -1) return "∞";
    return Parameter_number(value);
}

}  // namespace

double Parameter_value(const Combination_summary& c, Sweep_parameter parameter)
{
    switch (parameter) {
    case Sweep_parameter::r: return c.r;
    case Sweep_parameter::lambda: return c.lambda;
    case Sweep_parameter::k: return c.k;
    case Sweep_parameter::mu: return c.mu;
    case Sweep_parameter::min: return c.min_rate;
    case Sweep_parameter::max: return c.max_rate;
    case Sweep_parameter::s: return c.s;
    case Sweep_parameter::N: return c.N;
    }
    return 0;
}

const char* Parameter_label(Sweep_parameter parameter)
{
    static const char* const labels[] = {"r", "λ", "k", "μ", "Min", "Max", "s", "N"};
    return labels[static_cast<int>(parameter)];
}

std::vector<Sweep_parameter> Swept_parameters(const std::vector<Combination_summary>& combinations)
{
    std::vector<Sweep_parameter> swept;
    if (combinations.empty()) return swept;
    for (const Sweep_parameter parameter : all_parameters) {
        const double first = Parameter_value(combinations.front(), parameter);
        for (const Combination_summary& c : combinations) {
            if (Parameter_value(c, parameter) != first) {
                swept.push_back(parameter);
                break;
            }
        }
    }
    return swept;
}

std::vector<std::string> Summary_measures(const std::vector<Combination_summary>& combinations)
{
    std::vector<std::string> measures;
    for (const Combination_summary& c : combinations)
        for (const Summary_row& row : c.rows)
            if (std::find(measures.begin(), measures.end(), row.measure) == measures.end()) measures.push_back(row.measure);
    return measures;
}

std::vector<Chart_series> Sweep_series(const std::vector<Combination_summary>& combinations, const std::string& measure,
                                       std::optional<Sweep_parameter> x)
{
    const std::vector<Sweep_parameter> swept = Swept_parameters(combinations);
    std::vector<Chart_series> series;
    std::map<std::string, size_t> by_label;
    for (const Combination_summary& c : combinations) {
        const auto row = std::find_if(c.rows.begin(), c.rows.end(), [&](const Summary_row& r) { return r.measure == measure; });
        if (row == c.rows.end()) continue;
        if (x == Sweep_parameter::N && c.N == -1) continue;
        std::string label;
        for (const Sweep_parameter parameter : swept) {
            if (x == parameter) continue;
            if (!label.empty()) label += ", ";
            label += std::string(Parameter_label(parameter)) + "=" + Value_text(parameter, Parameter_value(c, parameter));
        }
        const auto [place, added] = by_label.emplace(label, series.size());
        if (added) series.push_back({label, {}});
        series[place->second].points.push_back(
            {x ? Parameter_value(c, *x) : c.combination, row->stats.mean, row->stats.ci_low, row->stats.ci_high, row->theory});
    }
    for (Chart_series& one : series)
        std::stable_sort(one.points.begin(), one.points.end(), [](const Chart_point& a, const Chart_point& b) { return a.x < b.x; });
    return series;
}
