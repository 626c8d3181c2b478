// What the analysis page's chart shows: one measure of a sweep's summary against a swept parameter.
#pragma once
#include "analysis/replication_summary.h"

#include <optional>
#include <string>
#include <vector>

enum class Sweep_parameter { r, lambda, k, mu, min, max, s, N };

// The parameters whose value differs between the combinations, in the
// batch's nesting order (r, lambda, k, mu, Min., Max., s, N).
std::vector<Sweep_parameter> Swept_parameters(const std::vector<Combination_summary>& combinations);

double Parameter_value(const Combination_summary& combination, Sweep_parameter parameter);
const char* Parameter_label(Sweep_parameter parameter);  // "r", "λ", "k", "μ", "Min", "Max", "s", "N"

// Every measure some combination holds, in the summary's order.
std::vector<std::string> Summary_measures(const std::vector<Combination_summary>& combinations);

// One point: a combination's mean with its interval and theory.
struct Chart_point {
    double x;
    double mean;
    std::optional<double> low;
    std::optional<double> high;
    std::optional<double> theory;
};

// The combinations that share every swept parameter other than x.
struct Chart_series {
    std::string label;  // those parameters as "s=2, N=10"; empty when x is the only one
    std::vector<Chart_point> points;  // by x, ascending
};

// The series of measure against x; without x (nothing swept) each
// combination stands at its number. Combinations without the measure, and an
// unbounded N on an N axis, give no point.
std::vector<Chart_series> Sweep_series(const std::vector<Combination_summary>& combinations, const std::string& measure,
                                       std::optional<Sweep_parameter> x);
