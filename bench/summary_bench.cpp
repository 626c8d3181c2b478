// What the replication summary adds to a batch: 1000 short runs (T = 1000)
// with the summary gathered against the same batch without it.
#include "controls.h"
#include "random.h"
#include "ratio_report.h"
#include "tmyexp.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

class Null_sink : public Message_sink {
public:
    void Show_message(const std::string&) override {}
};

class Null_progress : public Batch_progress {
public:
    void Set_maximum(int) override {}
    void Advance() override {}
};

// The defaults with 1000 trials of T = 1000, into a real file.
Form_texts Batch_form()
{
    Form_texts form = Default_form();
    form.CheckBox3 = true;
    form.Edit35 = "1000";
    form.Edit6 = "1000";
    form.Edit36 = "/tmp/tavrel_summary_bench.txt";
    return form;
}

void Batch(benchmark::State& state, bool summarized)
{
    const Form_texts form = Batch_form();
    Result_table table;
    Null_sink messages;
    Null_progress progress;
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(form.Edit36.c_str());
        Rand_seed(1);
        Summary_collector summaries;
        state.ResumeTiming();
        if (Batch_start(form, table, messages, progress, {}, summarized ? &summaries : nullptr) != Batch_outcome::completed)
            state.SkipWithError("batch failed");
        benchmark::DoNotOptimize(summaries.combinations.data());
    }
    std::remove(form.Edit36.c_str());
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Summary/batch_1000_runs", [](benchmark::State& s) { Batch(s, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Summary/summarized_1000_runs", [](benchmark::State& s) { Batch(s, true); })
        ->Unit(benchmark::kMillisecond);
    Register_ratio("summarized / plain batch, 1000 runs of T = 1000 (aim < 1.02)", "Summary/summarized_1000_runs",
                   "Summary/batch_1000_runs");
    return true;
}();

}  // namespace
