// The analysis page showing a summary of 1000 combinations (100 values of
// lambda by 10 of s, 16 to 25 measures each), headless: selectors, table and
// chart with its error bars and theory, drawn once.
#include "analysis_page.h"
#include "qt_message_sink.h"
#include "analysis/replication_summary.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {

class Null_sink : public Window_sink {
public:
    void Show_message(const std::string&) override {}
};

std::vector<Combination_summary> Thousand_combinations()
{
    std::vector<Combination_summary> combinations;
    for (int l = 0; l < 100; ++l) {
        for (int s = 1; s <= 10; ++s) {
            Run_measures run;
            run.measured = true;
            run.busy_percent.assign(static_cast<size_t>(s), 50);
            run.theory.L = 1 + l * 0.01;
            Replication_summary summary;
            for (int trial = 0; trial < 10; ++trial) {
                run.L = 1 + l * 0.01 + trial * 0.001;
                summary.Add(run);
            }
            Combination_summary c;
            c.combination = static_cast<int>(combinations.size()) + 1;
            c.lambda = 0.01 * (l + 1);
            c.mu = 1;
            c.s = s;
            c.trials = 10;
            c.rows = summary.Rows(0.95);
            combinations.push_back(std::move(c));
        }
    }
    return combinations;
}

void Show_1000_combinations(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "tavrel_analysis_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    Null_sink messages;
    Analysis_page page(messages);
    page.resize(605, 385);
    page.show();
    QApplication::processEvents();
    const std::vector<Combination_summary> combinations = Thousand_combinations();
    for (auto _ : state) {
        page.Show_summaries(combinations, false);
        QApplication::processEvents();  // the table's and the chart's paint
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Analysis/show_1000_combinations", Show_1000_combinations)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
