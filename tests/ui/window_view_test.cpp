// The charts' side of a run: bulk hand-over, axes, repeated bars, and the batch's progress bar.
#include "chunked_store.h"
#include "gantt_series.h"
#include "look.h"
#include "engine/q_base.h"
#include "engine/result_table.h"
#include "random/random.h"
#include "recording_sink.h"
#include "result_table_model.h"
#include "results_page.h"
#include "step_series.h"
#include "window_view.h"

#include <QProgressBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <qcustomplot.h>

class Window_view_test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void Points_reach_the_chart_in_bulk_and_keep_their_order();
    void The_length_at_a_time_counts_every_step_before_it();
    void A_repeated_bar_adds_nothing();
    void Axes_keep_their_minima_and_reach_the_largest_value();
    void Clear_empties_the_series_and_undoes_a_zoom();
    void Cleared_series_fill_the_memory_they_kept();
    void Bars_are_drawn_in_their_rows_and_colours();
    void Bars_many_to_a_column_draw_as_each_bar_would_data();
    void Bars_many_to_a_column_draw_as_each_bar_would();
    void Batch_progress_counts_the_runs();
    void Columns_hold_the_least_and_greatest_length();
    void Decimated_and_full_pictures_agree_data();
    void Decimated_and_full_pictures_agree();
    void Columns_follow_where_the_chart_places_each_event_data();
    void Columns_follow_where_the_chart_places_each_event();
    void A_run_drawn_whole_draws_what_its_calls_draw_data();
    void A_run_drawn_whole_draws_what_its_calls_draw();

private:
    Result_table table;
    Result_table_model* grid = nullptr;
    Results_page* page = nullptr;
    QProgressBar* progress = nullptr;
    Window_view* view = nullptr;
    int shown = 0;
};

void Window_view_test::init()
{
    grid = new Result_table_model(table);
    page = new Results_page(*grid);
    progress = new QProgressBar;
    progress->setRange(0, 1000);
    progress->setValue(0);
    shown = 0;
    view = new Window_view(*page, *progress, [this] { ++shown; });
}

void Window_view_test::cleanup()
{
    delete view;
    delete progress;
    delete page;
    delete grid;
}

void Window_view_test::Points_reach_the_chart_in_bulk_and_keep_their_order()
{
    // A step at t = 2: from 0 up to 3; then at t = 5 down to 1.
    const double points[][2] = {{2, 0}, {2, 3}, {5, 3}, {5, 1}};
    for (const auto& point : points) view->Add_point(Q_series::Series1, point[0], point[1], "");
    view->Set_progress(5);
    QCOMPARE(progress->value(), 0);  // held until the next repaint

    view->Show_results();
    QCOMPARE(shown, 1);
    QCOMPARE(page->Series1->Step_count(), size_t(3 + 2));  // one a unit of change
    QCOMPARE(page->Series1->Length_at(1.9), 0);
    QCOMPARE(page->Series1->Length_at(2), 3);
    QCOMPARE(page->Series1->Length_at(4.9), 3);
    QCOMPARE(page->Series1->Length_at(5), 1);
    QCOMPARE(progress->value(), 5);
}

// Over many blocks of steps, with steps up and down at one instant and at time 0.
void Window_view_test::The_length_at_a_time_counts_every_step_before_it()
{
    Step_series& line = *page->Series1;
    // At t = 0: up to 2, then down to 1 (a step down at 0 is kept as -0).
    line.Add(0, 0);
    line.Add(0, 2);
    line.Add(0, 1);
    std::vector<std::pair<double, int>> lengths{{0.0, 1}};
    std::uint32_t state = 99;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    int length = 1;
    double time = 0;
    for (int event = 0; event < 30000; ++event) {
        time += 0.001 + (next() >> 8) * (1.0 / (1 << 24));
        const int jump = static_cast<int>(next() % 7) - 3;  // at times several units at once
        length = std::max(0, length + jump);
        line.Add(time, lengths.back().second);
        line.Add(time, length);
        if (event % 5 == 0) line.Add(time, length + 1);  // up and back down at the same instant
        line.Add(time, length);
        lengths.push_back({time, length});
    }
    QVERIFY(line.Step_count() > 4 * Chunked_store<double>::block_size);
    QCOMPARE(line.Length_at(-1), 0);
    int wrong = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        wrong += line.Length_at(lengths[i].first) != lengths[i].second;
        if (i > 0) wrong += line.Length_at(std::nextafter(lengths[i].first, 0.0)) != lengths[i - 1].second;
    }
    QCOMPARE(wrong, 0);
}

void Window_view_test::A_repeated_bar_adds_nothing()
{
    view->Add_bar(1, 4, 1, "", clBlue);
    view->Add_bar(1, 4, 1, "", clBlue);  // the same service, reported at the next event
    view->Add_bar(1, 4, 2, "", clBlue);  // another server
    view->Add_bar(4, 6, 1, "", clBlue);  // the server's next service
    view->Add_bar(4, 6, 1, "", clBlue);
    QCOMPARE(page->Series102->Bar_count(), 3);

    // The lime edge series keep one bar per x, the tallest.
    for (double y : {1.0, 3.0, 2.0}) view->Add_point(Q_series::Series2, 10, y, "");
    view->Flush();
    QCOMPARE(page->Series2->dataCount(), 1);
    QCOMPARE(page->Series2->data()->at(0)->value, 3.0);
}

void Window_view_test::Axes_keep_their_minima_and_reach_the_largest_value()
{
    view->Add_point(Q_series::Series2, 100, 7, "6");
    view->Add_point(Q_series::Series1, 103.5, 0, "0");
    view->Add_point(Q_series::Series3, 100, 3.5, "");
    view->Add_bar(1.0, 1.0000001, 0.5, "", Q_colour{0xF0, 0xF0, 0xF0});
    view->Add_bar(90, 104, 2, "", clBlue);
    view->Flush();
    QCOMPARE(page->Chart1->xAxis->range(), QCPRange(0, 103.5));
    QCOMPARE(page->Chart1->yAxis->range(), QCPRange(0, 7));
    QCOMPARE(page->Chart3->xAxis->range(), QCPRange(0, 104));
    QCOMPARE(page->Chart3->yAxis->range(), QCPRange(0.5, 3.5));
}

void Window_view_test::Clear_empties_the_series_and_undoes_a_zoom()
{
    view->Add_point(Q_series::Series1, 50, 2, "");
    view->Add_point(Q_series::Series2, 100, 3, "");
    view->Add_bar(1, 4, 1, "", clBlue);
    view->Flush();
    page->Chart1->xAxis->setRange(20, 30);  // as a dragged rectangle leaves it
    page->Chart3->yAxis->setRange(1, 2);

    view->Clear();
    QVERIFY(page->Series1->Empty());
    QCOMPARE(page->Series2->dataCount(), 0);
    QCOMPARE(page->Series102->Bar_count(), 0);
    QCOMPARE(page->Chart1->xAxis->range().lower, 0.0);
    QCOMPARE(page->Chart3->yAxis->range().lower, 0.5);

    // The next run starts from its own data, not from what was cleared.
    view->Add_point(Q_series::Series2, 10, 2, "");
    view->Flush();
    QCOMPARE(page->Chart1->xAxis->range(), QCPRange(0, 10));
    QCOMPARE(page->Chart1->yAxis->range(), QCPRange(0, 2));
}

// A run as long as the one before takes no more memory; what a shorter one
// leaves untaken is given back.
void Window_view_test::Cleared_series_fill_the_memory_they_kept()
{
    const auto draw = [this](int events) {
        // Unseen bars above and below the servers' rows come first, as in a run.
        view->Add_bar(1.0, 1.0000001, 0.5, "", Q_colour{0xF0, 0xF0, 0xF0});
        view->Add_bar(1.0, 1.0000001, 2.5, "", Q_colour{0xF0, 0xF0, 0xF0});
        for (int event = 1; event <= events; ++event) {
            view->Add_point(Q_series::Series1, event, event % 3, "");
            view->Add_bar(event, event + 0.5, 1 + event % 2, "", clBlue);
        }
        view->Add_point(Q_series::Series2, events, 3, "");
        view->Flush();
    };
    const auto bytes = [this] { return page->Series1->Bytes() + page->Series102->Bytes(); };
    draw(400000);
    const size_t long_run = bytes();
    for (int run = 0; run < 2; ++run) {
        view->Clear();
        draw(400000);
        QCOMPARE(bytes(), long_run);
        QCOMPARE(page->Series1->Length_at(399999.5), 399999 % 3);
        QCOMPARE(page->Series102->Bar_count(), 400000 + 2);
    }
    view->Clear();
    draw(1000);
    QCOMPARE(page->Series1->Length_at(999.5), 999 % 3);
    view->Release_spare_memory();
    QVERIFY(bytes() < long_run / 20);
}

void Window_view_test::Bars_are_drawn_in_their_rows_and_colours()
{
    // Many short touching bars on row 1 paint as one blue run; row 2 holds one red bar.
    for (int i = 0; i < 1000; ++i) view->Add_bar(i * 0.01, (i + 1) * 0.01, 1, "", clBlue);
    view->Add_bar(5, 9, 2, "", Q_colour{255, 0, 0});
    view->Add_point(Q_series::Series3, 10, 2.5, "");
    view->Flush();

    QCustomPlot& chart = *page->Chart3;
    const QImage image = chart.toPixmap().toImage();
    const auto at = [&](double key, double row) {
        return image.pixelColor(qRound(chart.xAxis->coordToPixel(key)), qRound(chart.yAxis->coordToPixel(row)));
    };
    QCOMPARE(at(2, 1), colours::clBlue);
    QCOMPARE(at(8, 1), colours::clBlue);
    QCOMPARE(at(7, 2), colours::clRed);
    // Off the grid lines: nothing before the red bar, nothing between the rows.
    QCOMPARE(at(2.5, 2.2), colours::clBtnFace);
    QCOMPARE(at(5.5, 1.5), colours::clBtnFace);
}

void Window_view_test::Bars_many_to_a_column_draw_as_each_bar_would_data()
{
    QTest::addColumn<int>("first_bar");  // the view, from the start of one bar to the end of another; -1: the whole run
    QTest::addColumn<int>("last_bar");
    QTest::newRow("the whole run") << -1 << -1;
    QTest::newRow("zoomed in") << 100000 << 101500;
}

// A server's bars, hundreds to a pixel column, some touching, a few many
// columns long or after a gap of many columns, paint the columns that
// marking each bar alone paints: the same bars with one more out of order,
// where no bar is passed over.
void Window_view_test::Bars_many_to_a_column_draw_as_each_bar_would()
{
    QFETCH(int, first_bar);
    QFETCH(int, last_bar);
    Result_table_model other_grid(table);
    Results_page other_page(other_grid);
    std::vector<std::pair<double, double>> bars;
    std::uint32_t state = 4321;
    const auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    double time = 0;
    for (int i = 0; i < 200000; ++i) {
        const int kind = static_cast<int>(next() % 10000);
        const double uniform = next() * (1.0 / (1 << 24)), other = next() * (1.0 / (1 << 24));
        const double gap = kind < 3000 ? 0 : kind < 9996 ? uniform * 0.01 : kind < 9998 ? uniform * 2000 : 0;
        const double length = kind >= 9998 ? other * 2000 : other * 0.004;
        bars.push_back({time + gap, time + gap + length});
        time += gap + length;
    }
    const QCPRange range = first_bar < 0 ? QCPRange(0, time) : QCPRange(bars[first_bar].first, bars[last_bar].second);
    for (Results_page* shown : {page, &other_page}) {
        shown->Arrange(QSize(0, 0));
        for (const auto& [start, end] : bars) shown->Series102->Add(start, end, 1, qRgb(0, 0, 255));
        shown->Chart3->xAxis->setRange(range);
        shown->Chart3->yAxis->setRange(0.5, 1.5);
    }
    // Out of order: every bar is marked, none passed over.
    other_page.Series102->Add(bars.front().first, bars.front().second, 1, qRgb(0, 0, 255));
    const QImage image = page->Chart3->toPixmap().toImage();
    QCOMPARE(image, other_page.Chart3->toPixmap().toImage());
    const int y = qRound(page->Chart3->yAxis->coordToPixel(1));
    const QRect area = page->Chart3->axisRect()->rect();
    const int bars_in_view = first_bar < 0 ? static_cast<int>(bars.size()) : last_bar - first_bar + 1;
    QVERIFY(bars_in_view > 5 * area.width());  // many to a column
    int blue = 0;
    for (int x = area.left(); x <= area.right(); ++x) blue += image.pixelColor(x, y) == colours::clBlue;
    QVERIFY(blue > 10);
    if (first_bar < 0) QVERIFY(blue < area.width() - 10);  // gaps of many columns shown
}

void Window_view_test::Batch_progress_counts_the_runs()
{
    Window_batch_progress batch(*progress);
    batch.Set_maximum(3);
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 3);
    QCOMPARE(progress->value(), 0);
    for (int run = 0; run < 3; ++run) batch.Advance();
    QCOMPARE(progress->value(), 3);  // the last run always shows
}

void Window_view_test::Columns_hold_the_least_and_greatest_length()
{
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // Within the first pixel column the line goes 0 -> 5 -> 1; then it stays at 1.
    const double points[][2] = {{0.001, 0}, {0.001, 5}, {0.002, 5}, {0.002, 1}, {10, 1}, {10, 1}};
    for (const auto& point : points) view->Add_point(Q_series::Series1, point[0], point[1], "");
    view->Add_point(Q_series::Series2, 10, 6, "");
    view->Flush();
    const std::vector<Step_series::Column>& columns = page->Series1->Columns();
    QVERIFY(columns.size() > 100);
    QCOMPARE(columns[0].low, 0);
    QCOMPARE(columns[0].high, 5);
    QCOMPARE(columns[1].low, 1);
    QCOMPARE(columns[1].high, 1);
    QCOMPARE(columns.back().high, 1);

    // Zoomed in, the detail is derived again from the steps.
    page->Chart1->xAxis->setRange(0.0015, 0.0025);
    page->Chart1->replot();
    QCOMPARE(page->Series1->Columns().front().high, 5);
    QCOMPARE(page->Series1->Columns().back().high, 1);
}

void Window_view_test::Decimated_and_full_pictures_agree_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("zoom_from");  // a part of the run, in 0 ... 1 of it; -1 for the whole run
    QTest::addColumn<double>("zoom_to");
    QTest::newRow("default") << QSize(0, 0) << -1.0 << -1.0;  // the chart as in a window of the default size
    QTest::newRow("maximised") << QSize(1280, 600) << -1.0 << -1.0;
    QTest::newRow("zoomed in, from inside the run") << QSize(0, 0) << 0.4137 << 0.4412;
}

// Each pixel column of the chart reaches as high as drawing every step would
// reach it, and shows red wherever that drawing does.
void Window_view_test::Decimated_and_full_pictures_agree()
{
    QFETCH(QSize, size);
    QFETCH(double, zoom_from);
    QFETCH(double, zoom_to);
    page->Arrange(size);
    QCustomPlot& chart = *page->Chart1;
    // A long run's line: many steps a pixel, excursions of every width.
    QVector<double> keys, values;
    std::uint32_t state = 12345;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    int length = 0;
    double time = 0;
    for (int event = 0; event < 100000; ++event) {
        time += (next() >> 8) * (1.0 / (1 << 24)) * 0.02;
        const int p = length;
        if ((next() >> 16) % 2 == 0) ++length;  // the high bits: the low bit of this generator alternates
        else if (length > 0) --length;
        view->Add_point(Q_series::Series1, time, p, "");
        view->Add_point(Q_series::Series1, time, length, "");
        keys << time << time;
        values << p << length;
    }
    view->Add_point(Q_series::Series2, time, 100, "");
    view->Flush();
    if (zoom_from >= 0) chart.xAxis->setRange(zoom_from * time, zoom_to * time);

    const auto tops = [&chart](const QImage& image) {
        const QRect area = chart.axisRect()->rect();
        std::vector<int> top(static_cast<size_t>(area.width()), -1);
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.red() - pixel.green() > 60) {
                    top[static_cast<size_t>(x - area.left())] = y;
                    break;
                }
            }
        return top;
    };
    const std::vector<int> decimated = tops(chart.toPixmap().toImage());
    page->Series1->setVisible(false);
    auto* full = chart.addGraph();
    full->setPen(Qt::NoPen);
    full->setBrush(colours::clRed);
    full->setAdaptiveSampling(false);
    full->setData(keys, values, true);
    const std::vector<int> drawn = tops(chart.toPixmap().toImage());
    // The full drawing's rasteriser rounds a step's edge into the next
    // column, and drops an excursion narrower than a pixel that the column
    // picture keeps: so each column of the full drawing is reached, within a
    // pixel, by the same column of the picture or one beside it.
    for (size_t x = 0; x < drawn.size(); ++x) {
        QVERIFY2((drawn[x] < 0) == (decimated[x] < 0), qPrintable(QString("column %1").arg(x)));
        int reached = decimated[x];
        if (x > 0) reached = std::min(reached, decimated[x - 1]);
        if (x + 1 < drawn.size()) reached = std::min(reached, decimated[x + 1]);
        QVERIFY2(reached <= drawn[x] + 1, qPrintable(QString("column %1: drawn to %2, the picture to %3").arg(x).arg(drawn[x]).arg(reached)));
    }
    QVERIFY(*std::max_element(values.begin(), values.end()) > 20);  // a walk, not a line going 0, 1, 0, 1
}

void Window_view_test::Columns_follow_where_the_chart_places_each_event_data() { Decimated_and_full_pictures_agree_data(); }

// A random walk of the line, hundreds of steps to a column: each column
// holds the length it is entered with and each length an event in it
// leaves, the column being the pixel the chart places the event at; zoomed
// in, from the middle of the steps.
void Window_view_test::Columns_follow_where_the_chart_places_each_event()
{
    QFETCH(QSize, size);
    QFETCH(double, zoom_from);
    QFETCH(double, zoom_to);
    page->Arrange(size);
    QCustomPlot& chart = *page->Chart1;
    QVector<double> keys, values;  // each event's time, and the length it leaves
    std::uint32_t state = 2024;
    const auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    int length = 0;
    double time = 0;
    for (int event = 0; event < 100000; ++event) {
        if (next() % 8 != 0) time += next() * (1.0 / (1 << 24)) * 0.02;  // some events at one instant
        const int p = length;
        length = std::max(0, length + (next() % 2 == 0 ? 1 : -1));
        view->Add_point(Q_series::Series1, time, p, "");
        view->Add_point(Q_series::Series1, time, length, "");
        keys << time;
        values << length;
    }
    view->Add_point(Q_series::Series2, time, length + 1, "");
    view->Flush();
    if (zoom_from >= 0) chart.xAxis->setRange(zoom_from * time, zoom_to * time);
    chart.replot();

    const QRect area = chart.axisRect()->rect();
    const QCPRange shown = chart.xAxis->range();
    std::vector<Step_series::Column> expected(static_cast<size_t>(area.width()), Step_series::Column{-1, -1});
    int carried = 0, at_column = -1;
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] <= shown.lower) {
            carried = static_cast<int>(values[i]);
            continue;
        }
        if (keys[i] > shown.upper) break;
        const int column = std::clamp(static_cast<int>(std::floor(chart.xAxis->coordToPixel(keys[i]))) - area.left(), 0, area.width() - 1);
        for (; at_column < column; ++at_column) expected[static_cast<size_t>(at_column + 1)] = {carried, carried};
        carried = static_cast<int>(values[i]);
        if (i + 1 < keys.size() && keys[i + 1] == keys[i]) continue;  // the instant goes on
        expected[static_cast<size_t>(column)].low = std::min(expected[static_cast<size_t>(column)].low, carried);
        expected[static_cast<size_t>(column)].high = std::max(expected[static_cast<size_t>(column)].high, carried);
    }
    for (; zoom_from >= 0 && at_column + 1 < area.width(); ++at_column) expected[static_cast<size_t>(at_column + 1)] = {carried, carried};
    const std::vector<Step_series::Column>& columns = page->Series1->Columns();
    QCOMPARE(columns.size(), expected.size());
    for (size_t x = 0; x < columns.size(); ++x) {
        QVERIFY2(columns[x].low == expected[x].low && columns[x].high == expected[x].high, qPrintable(QString("column %1").arg(x)));
    }
    QVERIFY(page->Series1->Step_count() > 50000);
}

// Takes a run's drawing calls only (the run's default for a view that does
// not take events whole) and hands them to a window view.
class Calls_only : public Q_view {
public:
    explicit Calls_only(Window_view& view) : view(view) {}
    void Add_point(Q_series series, double x, double y, const std::string& label) override
    {
        view.Add_point(series, x, y, label);
    }
    void Add_bar(double start, double end, double row, const std::string& label, Q_colour colour) override
    {
        view.Add_bar(start, end, row, label, colour);
    }
    void Set_progress(int position) override { view.Set_progress(position); }
    void Show_results() override { view.Show_results(); }
    bool Shows_labels() const override { return view.Shows_labels(); }
    bool Wants_bars_again() const override { return view.Wants_bars_again(); }
    void Set_busy(int busy) override { view.Set_busy(busy); }

private:
    Window_view& view;
};

void Window_view_test::A_run_drawn_whole_draws_what_its_calls_draw_data()
{
    QTest::addColumn<int>("servers");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<double>("warmup");
    QTest::newRow("one server") << 1 << -1 << 0.0;
    QTest::newRow("three servers, a full system loses arrivals, a warm-up") << 3 << 6 << 200.0;
}

// The same run drawn through the calls of each event and taken whole: the
// same steps and columns, bars, edges, running average and progress.
void Window_view_test::A_run_drawn_whole_draws_what_its_calls_draw()
{
    QFETCH(int, servers);
    QFETCH(int, capacity);
    QFETCH(double, warmup);
    const Q_params params{0, 0, servers, capacity, 1.0, 1.0, 1.0, 0.95 * servers, 1, 1, 2000, warmup};
    Recording_sink messages;
    Result_table_model other_grid(table);
    Results_page other_page(other_grid);
    QProgressBar other_progress;
    Window_view by_calls(other_page, other_progress, [] {});
    for (auto [each_page, each_progress] : {std::pair{page, progress}, std::pair{&other_page, &other_progress}}) {
        each_progress->setRange(0, 1000000);
        each_page->Arrange(QSize(0, 0));
        each_page->Series4->setVisible(true);  // the running average, drawn
    }
    Rand_seed(7);
    Q_base(params, table, messages, *view).Run(true);
    Rand_seed(7);
    Calls_only calls(by_calls);
    Q_base(params, table, messages, calls).Run(true);

    QCOMPARE(page->Series1->Step_count(), other_page.Series1->Step_count());
    QVERIFY(page->Series1->Step_count() > 1000);
    const auto columns = [](Results_page& shown) {
        std::vector<int> lows_and_highs;
        for (const Step_series::Column& column : shown.Series1->Columns()) lows_and_highs.insert(lows_and_highs.end(), {column.low, column.high});
        return lows_and_highs;
    };
    QCOMPARE(columns(*page), columns(other_page));
    QCOMPARE(page->Series102->Bar_count(), other_page.Series102->Bar_count());
    QVERIFY(page->Series102->Bar_count() > 500);
    for (auto [mine, theirs] : {std::pair{page->Series2, other_page.Series2}, std::pair{page->Series3, other_page.Series3}}) {
        QCOMPARE(mine->dataCount(), theirs->dataCount());
        for (int i = 0; i < mine->dataCount(); ++i) {
            QCOMPARE(mine->data()->at(i)->key, theirs->data()->at(i)->key);
            QCOMPARE(mine->data()->at(i)->value, theirs->data()->at(i)->value);
        }
    }
    QVERIFY(view->Running_average_at_end().has_value());
    QCOMPARE(*view->Running_average_at_end(), *by_calls.Running_average_at_end());
    QCOMPARE(page->Series4->dataCount(), other_page.Series4->dataCount());
    for (int i = 0; i < page->Series4->dataCount(); ++i) {
        QCOMPARE(page->Series4->data()->at(i)->key, other_page.Series4->data()->at(i)->key);
        QCOMPARE(page->Series4->data()->at(i)->value, other_page.Series4->data()->at(i)->value);
    }
    QVERIFY(progress->value() >= 2000);
    QCOMPARE(progress->value(), other_progress.value());
    for (auto [mine, theirs] : {std::pair{page->Chart1, other_page.Chart1}, std::pair{page->Chart3, other_page.Chart3}}) {
        QCOMPARE(mine->xAxis->range(), theirs->xAxis->range());
        QCOMPARE(mine->yAxis->range(), theirs->yAxis->range());
    }
    QCOMPARE(shown, 1);
}

QTEST_MAIN(Window_view_test)
#include "window_view_test.moc"
