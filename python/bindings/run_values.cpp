#include "run_values.h"

#include "generator.h"
#include "result_table.h"

namespace {

class Recording_sink : public Message_sink {
public:
    void Show_message(const std::string& text) override { last = text; }
    std::string last;
};

// A run of `servers` servers with a capacity and every theory value: every
// measure a run can have.
Run_measures Fullest_run(int servers)
{
    Run_measures run;
    run.measured = true;
    run.PB_percent = 0.0;
    run.busy_percent.assign(static_cast<size_t>(servers), 0.0);
    run.theory = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    return run;
}

}  // namespace

Run_result Run_one(const Run_settings& settings, const Run_stream& stream)
{
    Sequential_generator sequential(static_cast<std::uint32_t>(stream.seed));
    Philox_generator philox(stream.seed, stream.index);
    Result_table table;
    Recording_sink messages;
    Q_base model(settings.params, stream.independent ? Generator(philox) : Generator(sequential), table, messages);
    model.Run(false);
    return {std::move(model.measures), std::move(messages.last)};
}

std::vector<std::string> Measure_names(int servers)
{
    std::vector<std::string> names;
    for (const Measure_value& measure : Measure_values(Fullest_run(servers))) names.push_back(measure.name);
    return names;
}

std::vector<std::string> Theory_names()
{
    std::vector<std::string> names;
    for (const Measure_value& measure : Measure_values(Fullest_run(0)))
        if (measure.theory) names.push_back(measure.name);
    return names;
}
