// The window's side of a run: Q_view on the charts and the progress bar, and
// Batch_progress on the progress bar.
#pragma once
#include "batch/batch_progress.h"
#include "engine/q_view.h"

#include <QElapsedTimer>
#include <QRgb>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

#include <qcustomplot.h>

class Chart_refresh;
class QProgressBar;
class Results_page;

// Hands what a run reports to the charts as it comes (each keeps it in a few
// bytes an event), repainting at a steady wall-clock pace (a few times a
// second) rather than per event; a repaint costs the charts' width, not the
// length of the run.
// Axes keep their fixed minima (0; 0.5 for the server axis) and reach up to
// the largest value reported.
class Window_view : public Q_view {
public:
    Window_view(Results_page& page, QProgressBar& progress, std::function<void()> show_results);

    void Add_point(Q_series series, double x, double y, const std::string& label) override;
    void Add_bar(double start, double end, double row, const std::string& label, Q_colour colour) override;
    void Set_progress(int position) override;
    void Show_results() override;
    // The charts show no marks: the run writes no numbers as text for them.
    bool Shows_labels() const override { return false; }
    // Each bar once, when its service starts; the busy servers counted by the run.
    bool Wants_bars_again() const override { return false; }
    void Set_busy(int busy) override { busy_now = busy; }
    // A run's event whole: the same pictures as its calls, with no call per
    // point and the progress taken from the event's time at the next repaint.
    void Draw(const Q_event& event) override;

    // Empties all four series and undoes any zoom. A chart not on screen is
    // redrawn when it is shown, never with an older picture. The series keep
    // their memory for the next run until Release_spare_memory.
    void Clear();
    // Gives back the memory the series kept at Clear and have not filled
    // again: at the end of each click, whatever it ran (or stopped).
    void Release_spare_memory();
    // Hands over everything pending, sets the axes, repaints what is on screen.
    void Flush();
    // Undoes a zoom of one chart: its axes span the whole run again.
    void Show_all(QCustomPlot& chart);

    // The running average over Chart1: on or off, and what it is drawn
    // against (the theory of L, the warm-up's mark when W > 0).
    void Show_running_average(bool on);
    void Set_running_average_marks(std::optional<double> theory_L, double warmup);
    // The time average of the number in the system from 0 to the run's last
    // measured event, as the run measures L without a warm-up; none before it.
    std::optional<double> Running_average_at_end() const { return average_at_end; }

    static constexpr int repaint_ms = 250;

private:
    // The tallest point at each x of a lime series: later lower ones draw nothing new.
    struct Edge_bars {
        std::vector<QCPBarsData> tops;
        bool changed = false;
        void Add(double x, double y);
        // Already as tall at x: the one bar there and no lower.
        bool Holds(double x, double y) const { return tops.size() == 1 && tops[0].key == x && tops[0].value >= y; }
    };
    // The number in the system after an event: the line plus the busy servers.
    void End_event();
    // Every few events, a repaint when its time has come.
    void Count_event();
    void Add_edge(Q_series series, double x, double y);
    void Add_service(double start, double end, double row, QRgb colour);
    void Set_ranges();
    void Set_chart1_ranges();
    void Set_chart3_ranges();
    void Replot();

    Results_page& page;
    QProgressBar& progress;
    std::function<void()> show_results;
    Chart_refresh* chart1_refresh;  // owned by its chart
    Chart_refresh* chart3_refresh;

    Edge_bars series2, series3;
    // The latest bar reported on each whole row below reported_rows.
    struct Reported {
        double start = -1, end = -1;
        QRgb colour = 0;
    };
    static constexpr int reported_rows = 1 << 12;
    std::vector<Reported> reported;
    int position = 0;                    // of the progress bar, applied at the next repaint
    bool position_from_time = false;     // the position is the last event's time (a run drawn whole)

    // The running average: the area under the number in the system up to its
    // last change, as the run integrates it, and a sample a step of T / average_samples.
    static constexpr int average_samples = 2048;
    double event_time = 0, end_time = 0;
    int line_now = 0, busy_now = 0, system = 0;
    double area = 0, last_change = 0, next_sample = 0, average_high = 0;
    bool average_open = true;  // until the first event at or after T, which the run measures at
    std::optional<double> average_at_end;
    QVector<QCPGraphData> average;
    bool average_changed = false;
    int events_since_check = 0;
    QElapsedTimer since_repaint;

    // the largest key and value of each chart's data
    double chart1_key = 0, chart1_value = 0, chart3_key = 0, chart3_value = 0;
    bool chart1_data = false, chart3_data = false;
};

// ProgressBar1 during a batch: one step per run, repainted at the same pace.
class Window_batch_progress : public Batch_progress {
public:
    explicit Window_batch_progress(QProgressBar& progress);
    void Set_maximum(int count) override;
    void Advance() override;

private:
    QProgressBar& progress;
    int position = 0;
    QElapsedTimer since_repaint;
};
