// A single run drawn in the window, headless, against the same run with drawing off.
#include "engine/q_base.h"
#include "random/random.h"
#include "ratio_report.h"
#include "settings/settings_check.h"
#include "controls.h"
#include "qt_message_sink.h"
#include "main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* end_time = "100000";  // about 160 000 events, 640 000 curve points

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
    static QApplication application(argc, argv);
    static Null_sink messages;
    static TForm1 form(messages);
    static const bool shown = [] {
        form.show();
        form.findChild<QLineEdit*>("Edit6")->setText(end_time);
        // The results page in front: the charts are on screen and repaint while the run draws.
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        pages->setCurrentIndex(1);
        QApplication::processEvents();
        return true;
    }();
    (void)shown;
    return form;
}

void Drawing_on(benchmark::State& state)
{
    TForm1& form = Window();
    auto* start = form.findChild<QPushButton*>("Button1");
    for (auto _ : state) {
        Rand_seed(1);
        start->click();
        QApplication::processEvents();  // the last paint of the charts and the grid
    }
}

void Drawing_off(benchmark::State& state)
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
    benchmark::RegisterBenchmark("Window/drawing_off", Drawing_off)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window/drawing_on", Drawing_on)->Unit(benchmark::kMillisecond);
    Register_ratio("single run T = 100000, drawing on / off (aim <= 20)", "Window/drawing_on", "Window/drawing_off");
    return true;
}();

}  // namespace
