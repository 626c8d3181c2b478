// A batch on independent streams made on two threads against the same batch
// on one: 2000 runs of M/M/1 at rho = 0.8 to T = 10000.
#include "batch_setup.h"
#include "ratio_report.h"
#include "batch/batch_experiment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void Batch_on_jobs(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const Form_texts form = Mm1_batch_form(2000, "10000", "/tmp/tavrel_parallel_bench_" + std::to_string(jobs) + ".txt");
    Result_table table;
    Null_sink messages;
    Null_progress progress;
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(form.Edit36.c_str());
        state.ResumeTiming();
        if (Batch_start(form, table, messages, progress, {Streams::independent, 1, jobs}) != Batch_outcome::completed)
            state.SkipWithError("batch failed");
    }
    std::remove(form.Edit36.c_str());
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Parallel/jobs", Batch_on_jobs)
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()  // the CPU column: every thread's time, what the runs cost whatever the load
        ->UseRealTime()
        ->Iterations(1);
    Register_ratio("2000 runs, --jobs 1 / --jobs 2 (aim >= 1.8)", "Parallel/jobs/1/iterations:1/process_time/real_time",
                   "Parallel/jobs/2/iterations:1/process_time/real_time");
    return true;
}();

}  // namespace
