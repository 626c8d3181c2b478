// A single run drawn in the window, headless, against the same run with drawing off.
#include "engine/q_base.h"
#include "gantt_series.h"
#include "random/random.h"
#include "ratio_report.h"
#include "results_page.h"
#include "settings/settings_check.h"
#include "controls.h"
#include "qt_message_sink.h"
#include "main_window.h"
#include "step_series.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

class Null_sink : public Window_sink {
public:
    void Show_message(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// One application and one window for the whole run, created on first use.
TForm1& Window()
{
    static int argc = 1;
    static char name[] = "tavrel_window_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own globals go first, and a QApplication
    // destroyed after them crashed the bench once its figures were out.
    static auto* application = new QApplication(argc, argv);
    static Null_sink messages;
    static auto& form = *new TForm1(messages);
    static const bool shown = [] {
        (void)application;
        form.show();
        // The results page in front: the charts are on screen and repaint while the run draws.
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        pages->setCurrentIndex(1);
        QApplication::processEvents();
        return true;
    }();
    (void)shown;
    return form;
}

// CPU time of this thread, in milliseconds: the window runs a single run on it.
double Thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Run_undrawn(const Q_params& params)
{
    Result_table table;
    Null_sink messages;
    Rand_seed(1);
    Q_base model(params, table, messages);
    model.Run(false);
    benchmark::DoNotOptimize(model.n_arrived);
}

// The events of the run at this end time: arrivals and departures.
double Events(const char* end_time)
{
    Form_texts form = Default_form();
    form.Edit6 = end_time;
    Q_params params{};
    Read_single_run(form, params);
    Result_table table;
    Null_sink messages;
    Rand_seed(1);
    Q_base model(params, table, messages);
    model.Run(false);
    return static_cast<double>(model.n_arrived) + model.n_admitted;
}

void Drawing_on(benchmark::State& state, const char* end_time)
{
    TForm1& form = Window();
    form.findChild<QLineEdit*>("Edit6")->setText(end_time);
    auto* start = form.findChild<QPushButton*>("Button1");
    Form_texts texts = Default_form();
    texts.Edit6 = end_time;
    Q_params params{};
    Read_single_run(texts, params);
    // Each drawn run beside the same run undrawn, just before it and outside
    // the timing: their CPU times side by side, however the machine's load
    // moves between one benchmark and the next.
    double drawn_ms = 0, undrawn_ms = 0;
    // The first drawn run of the benchmark fills fresh memory; later ones
    // fill the memory the charts kept from the run before.
    double first_drawn_ms = 0, first_undrawn_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before_undrawn = Thread_cpu_ms();
        Run_undrawn(params);
        const double undrawn = Thread_cpu_ms() - before_undrawn;
        state.ResumeTiming();
        const double before_drawn = Thread_cpu_ms();
        Rand_seed(1);
        start->click();
        QApplication::processEvents();  // the last paint of the charts and the grid
        const double drawn = Thread_cpu_ms() - before_drawn;
        if (undrawn_ms == 0) {
            first_drawn_ms = drawn;
            first_undrawn_ms = undrawn;
        }
        drawn_ms += drawn;
        undrawn_ms += undrawn;
    }
    state.counters["cpu_on_over_off"] = undrawn_ms > 0 ? drawn_ms / undrawn_ms : 0;
    state.counters["first_cpu_on_over_off"] = first_undrawn_ms > 0 ? first_drawn_ms / first_undrawn_ms : 0;
    // What the charts hold for the run just drawn.
    const auto* line = form.findChild<Step_series*>("Series1");
    const auto* servers = form.findChild<Gantt_series*>("Series102");
    state.counters["chart_bytes_per_event"] = static_cast<double>(line->Bytes() + servers->Bytes()) / Events(end_time);
}

void Drawing_off(benchmark::State& state, const char* end_time)
{
    Form_texts form = Default_form();
    form.Edit6 = end_time;
    Q_params params{};
    if (!Read_single_run(form, params).ok) state.SkipWithError("default settings refused");
    Result_table table;
    Null_sink messages;
    for (auto _ : state) {
        Rand_seed(1);
        Q_base model(params, table, messages);
        model.Run(false);
        benchmark::DoNotOptimize(model.n_arrived);
    }
}

const bool registered = [] {
    // About 160 000 and 16 000 000 events.
    benchmark::RegisterBenchmark("Window/drawing_off/1e5", Drawing_off, "100000")->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window/drawing_on/1e5", Drawing_on, "100000")->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window/drawing_off/1e7", Drawing_off, "10000000")->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("Window/drawing_on/1e7", Drawing_on, "10000000")->Unit(benchmark::kMillisecond)->Iterations(2);
    Register_ratio("single run T = 100000, drawing on / off (aim <= 3)", "Window/drawing_on/1e5", "Window/drawing_off/1e5");
    Register_ratio("single run T = 10000000, drawing on / off (aim <= 3)", "Window/drawing_on/1e7/iterations:2",
                   "Window/drawing_off/1e7/iterations:2");
    return true;
}();

}  // namespace
