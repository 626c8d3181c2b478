#include "window_view.h"

#include "gantt_series.h"
#include "step_series.h"
#include "results_page.h"

#include "base/checked_math.h"

#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int events_per_check = 64;  // reading the clock each event would cost more than the event

void Show_progress(QProgressBar& progress, int position)
{
    progress.setValue(position);
    // The run holds the event loop: paint now, without taking any input.
    progress.repaint();
}

}  // namespace

// Repaints a chart now when it is on screen; one that is hidden (another page
// in front) is redrawn once when it is shown, so it never shows an older
// picture than the one it would copy.
class Chart_refresh : public QObject {
public:
    // Goes with the chart.
    explicit Chart_refresh(QCustomPlot& chart) : QObject(&chart), chart(chart) { chart.installEventFilter(this); }

    void Replot()
    {
        pending = false;
        stale = !chart.isVisible();
        if (!stale) chart.replot(QCustomPlot::rpImmediateRefresh);
    }

    // Repaints when the window next takes its events, unless a repaint comes
    // first: clearing the charts at START! and the run's first picture are
    // then one repaint, not two.
    void Replot_later()
    {
        if (pending) return;
        pending = true;
        QMetaObject::invokeMethod(
            this, [this] {
                if (pending) Replot();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && stale) {
            stale = false;
            chart.replot(QCustomPlot::rpImmediateRefresh);
        }
        return false;
    }

private:
    QCustomPlot& chart;
    bool stale = false;
    bool pending = false;
};

void Window_view::Edge_bars::Add(double x, double y)
{
    for (QCPBarsData& top : tops) {
        if (top.key != x) continue;
        if (y > top.value) {
            top.value = y;
            changed = true;
        }
        return;
    }
    tops.push_back(QCPBarsData(x, y));
    changed = true;
}

Window_view::Window_view(Results_page& page, QProgressBar& progress, std::function<void()> show_results)
    : page(page),
      progress(progress),
      show_results(std::move(show_results)),
      chart1_refresh(new Chart_refresh(*page.Chart1)),
      chart3_refresh(new Chart_refresh(*page.Chart3))
{
    since_repaint.start();
    Set_ranges();
}

void Window_view::Add_point(Q_series series, double x, double y, const std::string&)
{
    // No labels: the charts show no marks.
    if (series != Q_series::Series1) {
        Add_edge(series, x, y);
        return;
    }
    page.Series1->Add(x, y);
    event_time = x;
    line_now = static_cast<int>(y);
    chart1_key = chart1_data ? std::max(chart1_key, x) : x;
    chart1_value = chart1_data ? std::max(chart1_value, y) : y;
    chart1_data = true;
}

void Window_view::Add_edge(Q_series series, double x, double y)
{
    if (series == Q_series::Series2) {
        // Every event repeats the edge at T; only a longer line raises it.
        if (x == end_time && series2.Holds(x, y)) return;
        end_time = x;  // T: the lime edge stands at the end
        series2.Add(x, y);
        chart1_key = chart1_data ? std::max(chart1_key, x) : x;
        chart1_value = chart1_data ? std::max(chart1_value, y) : y;
        chart1_data = true;
    } else {
        if (series3.Holds(x, y)) return;
        series3.Add(x, y);
        chart3_key = chart3_data ? std::max(chart3_key, x) : x;
        chart3_value = chart3_data ? std::max(chart3_value, y) : y;
        chart3_data = true;
    }
}

void Window_view::Add_bar(double start, double end, double row, const std::string&, Q_colour colour)
{
    const QRgb rgb = qRgb(colour.r, colour.g, colour.b);
    // A run reports each service again at every event while it lasts: a
    // repeat is known here at once, by the server's number.
    if (row >= 0 && row < reported_rows) {
        const auto number = static_cast<size_t>(row);
        if (static_cast<double>(number) == row) {
            ++busy_now;  // servers sit on whole rows
            if (number >= reported.size()) reported.resize(number + 1);
            Reported& last = reported[number];
            if (last.start == start && last.end == end && last.colour == rgb) return;
            last = Reported{start, end, rgb};
        }
    } else if (row == std::floor(row)) {
        ++busy_now;
    }
    Add_service(start, end, row, rgb);
}

void Window_view::Add_service(double start, double end, double row, QRgb colour)
{
    // Anything not on a whole row only shapes the axis.
    if (!page.Series102->Add(start, end, row, colour)) return;
    chart3_key = chart3_data ? std::max({chart3_key, start, end}) : std::max(start, end);
    chart3_value = chart3_data ? std::max(chart3_value, row) : row;
    chart3_data = true;
}

void Window_view::Set_progress(int new_position)
{
    End_event();
    position = new_position;
    position_from_time = false;
    Count_event();
}

void Window_view::Count_event()
{
    if (++events_since_check < events_per_check) return;
    events_since_check = 0;
    if (since_repaint.elapsed() >= repaint_ms) Flush();
}

// What the event's calls would do, in their order, less the work they repeat
// at every event: the edges stand unchanged unless the line grew longer, and
// a service's bar comes once, from the event that started it.
void Window_view::Draw(const Q_event& event)
{
    const double top = event.q_max + 1;
    if (!(event.T == end_time && series2.Holds(event.T, top))) Add_edge(Q_series::Series2, event.T, top);
    const double servers_edge = event.servers + 0.5;
    if (!series3.Holds(event.T, servers_edge)) Add_edge(Q_series::Series3, event.T, servers_edge);
    // Series2 came first: the chart holds data.
    Step_series& line = *page.Series1;
    line.Add(event.time, event.line_before);
    line.Add(event.time, event.line_after);
    event_time = event.time;
    line_now = event.line_after;
    chart1_key = std::max(chart1_key, event.time);
    chart1_value = std::max(chart1_value, static_cast<double>(std::max(event.line_before, event.line_after)));
    if (event.started >= 0) {
        const auto server = static_cast<size_t>(event.started);
        Add_service(event.start[server], event.departure[server], event.started + 1, qRgb(clBlue.r, clBlue.g, clBlue.b));
    }
    busy_now = event.busy;
    End_event();
    position_from_time = true;
    Count_event();
}

void Window_view::End_event()
{
    // The number in the system changes by arrivals and departures; its area
    // is added at each change, as the run adds it, so the last value is the
    // run's L to the bit.
    const int now_in_system = line_now + busy_now;
    busy_now = 0;
    if (now_in_system != system) {
        area += system * (event_time - last_change);
        last_change = event_time;
        system = now_in_system;
    }
    if (!average_open || event_time <= 0) return;
    if (event_time >= end_time) {
        average_at_end = area / event_time;
        average.append(QCPGraphData(event_time, *average_at_end));
        average_open = false;
    } else if (event_time >= next_sample) {
        average.append(QCPGraphData(event_time, (area + system * (event_time - last_change)) / event_time));
        next_sample = event_time + end_time / average_samples;
    } else {
        return;
    }
    average_high = std::max(average_high, average.back().value);
    average_changed = true;
}

void Window_view::Show_running_average(bool on)
{
    page.Series4->setVisible(on);
    page.Series5->setVisible(on && !page.Series5->data()->isEmpty());
    page.Warmup_mark->setVisible(on && page.Warmup_mark->point1->key() > 0);
    Set_chart1_ranges();
    chart1_refresh->Replot();
}

void Window_view::Set_running_average_marks(std::optional<double> theory_L, double warmup)
{
    page.Series5->data()->clear();
    if (theory_L) page.Series5->setData(QVector<double>{0, std::max(end_time, 1.0)}, QVector<double>{*theory_L, *theory_L}, true);
    page.Warmup_mark->point1->setCoords(warmup, 0);
    page.Warmup_mark->point2->setCoords(warmup, 1);
    // Hidden, they change nothing on screen: the run's last picture stands.
    if (page.Series4->visible()) Show_running_average(true);
}

void Window_view::Show_results()
{
    show_results();
    Flush();
}

void Window_view::Clear()
{
    series2 = Edge_bars();
    series3 = Edge_bars();
    reported = {};
    position_from_time = false;
    page.Series1->Clear();
    event_time = end_time = 0;
    line_now = busy_now = system = 0;
    area = last_change = next_sample = average_high = 0;
    average_open = true;
    average_at_end.reset();
    average.clear();
    page.Series4->data()->clear();
    page.Series5->data()->clear();
    page.Warmup_mark->point1->setCoords(0, 0);
    page.Warmup_mark->point2->setCoords(0, 1);
    page.Series2->data()->clear();
    page.Series102->Clear();
    page.Series3->data()->clear();
    chart1_data = chart3_data = false;
    chart1_key = chart1_value = chart3_key = chart3_value = 0;
    Set_ranges();
    chart1_refresh->Replot_later();
    chart3_refresh->Replot_later();
}

void Window_view::Release_spare_memory()
{
    page.Series1->Release_spare();
    page.Series102->Release_spare();
}

void Window_view::Flush()
{
    if (average_changed) {
        page.Series4->data()->set(average, true);
        average_changed = false;
    }
    for (auto [edge, bars] : {std::pair{&series2, page.Series2}, std::pair{&series3, page.Series3}}) {
        if (!edge->changed) continue;
        bars->data()->set(QVector<QCPBarsData>(edge->tops.begin(), edge->tops.end()), false);
        edge->changed = false;
    }
    if (position_from_time) position = Truncate_to_int(event_time);
    Set_ranges();
    Replot();
    Show_progress(progress, position);
    since_repaint.restart();
}

void Window_view::Show_all(QCustomPlot& chart)
{
    // Only what the chart already holds: a zoom is undone between runs.
    if (&chart == page.Chart1) {
        Set_chart1_ranges();
        chart1_refresh->Replot();
    } else if (&chart == page.Chart3) {
        Set_chart3_ranges();
        chart3_refresh->Replot();
    }
}

void Window_view::Replot()
{
    chart1_refresh->Replot();
    chart3_refresh->Replot();
}

void Window_view::Set_ranges()
{
    Set_chart1_ranges();
    Set_chart3_ranges();
}

// An empty chart still shows its minima, with one unit of room.
void Window_view::Set_chart1_ranges()
{
    page.Chart1->xAxis->setRange(0, chart1_data && chart1_key > 0 ? chart1_key : 1);
    double top = chart1_data && chart1_value > 0 ? chart1_value : 1;
    // The running average and L's theory may stand above the longest line.
    if (page.Series4->visible()) {
        top = std::max(top, average_high);
        if (!page.Series5->data()->isEmpty()) top = std::max(top, page.Series5->data()->at(0)->value * 1.05);
    }
    page.Chart1->yAxis->setRange(0, top);
}

void Window_view::Set_chart3_ranges()
{
    page.Chart3->xAxis->setRange(0, chart3_data && chart3_key > 0 ? chart3_key : 1);
    page.Chart3->yAxis->setRange(0.5, chart3_data && chart3_value > 0.5 ? chart3_value : 1.5);
}

Window_batch_progress::Window_batch_progress(QProgressBar& progress) : progress(progress)
{
    since_repaint.start();
}

void Window_batch_progress::Set_maximum(int count)
{
    progress.setMinimum(0);
    progress.setMaximum(count);
    position = 0;
    Show_progress(progress, position);
    since_repaint.restart();
}

void Window_batch_progress::Advance()
{
    ++position;
    // Runs may be short: repaint at a steady pace, and at the last one.
    if (position >= progress.maximum() || since_repaint.elapsed() >= Window_view::repaint_ms) {
        Show_progress(progress, position);
        since_repaint.restart();
    }
}
