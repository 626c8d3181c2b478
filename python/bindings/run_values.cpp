#include "run_values.h"

namespace {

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

Run_result Result_of(Run_outcome&& outcome)
{
    if (outcome.error) std::rethrow_exception(outcome.error);
    return {std::move(outcome.measures), outcome.messages.empty() ? std::string() : std::move(outcome.messages.back()),
            std::move(outcome.memory)};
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
