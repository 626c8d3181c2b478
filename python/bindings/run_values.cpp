#include "run_values.h"

#include "random.h"
#include "result_table.h"

#include <mutex>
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

std::mutex generator_mutex;

}  // namespace

Run_outcome Run_one(const Run_settings& settings, const Run_stream& stream)
{
    // Provisional: the one process-wide generator, and the values read back
    // from the results table.
    const std::lock_guard<std::mutex> lock(generator_mutex);
    Rand_seed(static_cast<std::uint32_t>(stream.seed + stream.index));
    Result_table table;
    Recording_sink messages;
    Q_base model(settings.params, table, messages);
    model.Run(false);
    Run_outcome outcome;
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
