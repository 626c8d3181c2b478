#include "run_values.h"

#include "generator.h"
#include "result_table.h"

#include <string>

namespace {

class Recording_sink : public Message_sink {
public:
    void Show_message(const std::string& text) override { last = text; }
    std::string last;
};

std::optional<double> Cell_value(const Result_table& table, int column, int row)
{
    const std::string& text = table.Cell(column, row);
    if (text.empty()) return std::nullopt;
    return std::stod(text);
}

}  // namespace

Run_result Run_one(const Run_settings& settings, const Run_stream& stream)
{
    // Provisional: the values read back from the results table.
    Sequential_generator sequential(static_cast<std::uint32_t>(stream.seed));
    Philox_generator philox(stream.seed, stream.index);
    Result_table table;
    Recording_sink messages;
    Q_base model(settings.params, stream.independent ? Generator(philox) : Generator(sequential), table, messages);
    model.Run(false);
    Run_result outcome;
    const int s = settings.params.s;
    outcome.busy_percent.resize(s);
    outcome.message = messages.last;
    if (!messages.last.empty()) return outcome;
    outcome.admitted = true;
    outcome.arrivals = std::stoll(table.Cell(1, 2));
    const int rows[] = {3, 4, 5, 7, s + 9, s + 10, s + 11, s + 12, s + 13, s + 14, s + 15, s + 16};
    for (size_t i = 0; i < measure_names.size(); ++i) outcome.measured[i] = Cell_value(table, 1, rows[i]);
    for (int i = 0; i < s; ++i) outcome.busy_percent[i] = Cell_value(table, 1, 8 + i);
    const int theory_rows[] = {4, 5, 7, s + 9, s + 11, s + 13, s + 15};
    for (size_t i = 0; i < theory_names.size(); ++i) outcome.theory[i] = Cell_value(table, 2, theory_rows[i]);
    return outcome;
}
