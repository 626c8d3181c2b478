#include "analysis/summary_csv.h"

#include "base/float_text.h"

std::string Csv_number(double value)
{
    if (value == 0) value = 0;  // no "-0"
    return Shortest_text(value);
}

std::string Parameter_number(double value)
{
    if (value == 0) value = 0;
    const auto single = static_cast<float>(value);
    if (static_cast<double>(single) != value) return Csv_number(value);
    return Shortest_float_text(single);
}

std::string Csv_field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Summary_csv_header(bool with_reached, bool with_method)
{
    std::string header = "combination,r,lambda,k,mu,min,max,s,N,service,measure,n,mean,sd,ci_low,ci_high,theory";
    if (with_reached) header += ",reached";
    if (with_method) header += ",theory_method";
    return header + "\n";
}

std::string Summary_csv_rows(const Combination_summary& c, bool with_reached, bool with_method)
{
    const auto optional = [](const std::optional<double>& value) { return value ? Csv_number(*value) : std::string(); };
    // The bounds only shape uniform service, as in the result file's parameter line.
    const auto uniform = [&c](double rate) { return c.model == 2 ? Parameter_number(rate) : std::string(); };
    std::string parameters = std::to_string(c.combination) + "," + std::to_string(c.r) + "," + Parameter_number(c.lambda) +
                             "," + std::to_string(c.k) + "," + Parameter_number(c.mu) + "," + uniform(c.min_rate) + "," +
                             uniform(c.max_rate) + "," + std::to_string(c.s) + "," +
                             (c.N == -1 ? std::string() : std::to_string(c.N)) + "," + Csv_field(Service_name(c.model)) +
                             ",";
    std::string reached;
    if (with_reached) reached = c.reached ? (*c.reached ? ",true" : ",false") : ",";
    std::string rows;
    for (const Summary_row& row : c.rows) {
        rows += parameters;
        rows += Csv_field(row.measure) + "," + std::to_string(row.stats.n) + "," + Csv_number(row.stats.mean) + "," +
                optional(row.stats.sd) + "," + optional(row.stats.ci_low) + "," + optional(row.stats.ci_high) + "," +
                optional(row.theory);
        rows += reached;
        if (with_method) rows += std::string(",") + (row.theory_method ? Theory_method_name(*row.theory_method) : "");
        rows += "\n";
    }
    return rows;
}

std::string Summary_csv(const std::vector<Combination_summary>& combinations, bool with_reached, bool with_method)
{
    std::string text = Summary_csv_header(with_reached, with_method);
    for (const Combination_summary& combination : combinations)
        text += Summary_csv_rows(combination, with_reached, with_method);
    return text;
}
