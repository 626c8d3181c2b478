// A batch against the same runs made directly: what Tmyexp adds per run (the
// loop nest, the checks, the model's allocation, the result file's lines).
#include "batch_setup.h"
#include "random/random.h"
#include "ratio_report.h"
#include "batch/batch_experiment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int runs = 1000;
constexpr const char* short_T = "100";  // about 80 customers a run

void Batch_of_short_runs(benchmark::State& state)
{
    const Form_texts form = Batch_form(runs, short_T, "/tmp/tavrel_batch_bench.txt");
    Result_table table;
    Null_sink messages;
    Null_progress progress;
    for (auto _ : state) {
        // Truncating the last iteration's file costs this disk (ext4 with
        // discard) a few milliseconds, once per batch and not per run: the
        // batch starts from no file, as a user's first batch does.
        state.PauseTiming();
        std::remove(form.Edit36.c_str());
        Rand_seed(1);
        state.ResumeTiming();
        if (Batch_start(form, table, messages, progress) != Batch_outcome::completed) state.SkipWithError("batch failed");
    }
    std::remove(form.Edit36.c_str());
}

// The parameters the batch builds from the defaults, each run made and dropped.
void Direct_short_runs(benchmark::State& state)
{
    const Q_params params{1, 0, 4, -1, 1 / 0.15, 1 / 0.35, 1 / 0.8, 1 / 0.25, 1, 2, 100};
    Result_table table;
    Null_sink messages;
    for (auto _ : state) {
        Rand_seed(1);
        for (int run = 0; run < runs; ++run) {
            Q_base q(params, table, messages);
            q.Run(false);
        }
        benchmark::DoNotOptimize(table.Cell(1, 1).data());
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Batch/direct_1000_runs", Direct_short_runs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Batch/batch_1000_runs", Batch_of_short_runs)->Unit(benchmark::kMillisecond);
    Register_ratio("batch / direct, 1000 short runs (aim < 1.10)", "Batch/batch_1000_runs", "Batch/direct_1000_runs");
    return true;
}();

}  // namespace
