// The window's side of a run: Q_view on the charts and the progress bar, and
// Batch_progress on the progress bar.
#pragma once
#include "batch/batch_progress.h"
#include "engine/q_view.h"

#include <QElapsedTimer>
#include <QVector>
#include <functional>
#include <vector>

#include <qcustomplot.h>

class Chart_refresh;
class QProgressBar;
class Results_page;

// Collects what a run reports and hands it to the charts in bulk, repainting
// at a steady wall-clock pace (a few times a second) rather than per event.
// Axes keep their fixed minima (0; 0.5 for the server axis) and reach up to
// the largest value reported.
class Window_view : public Q_view {
public:
    Window_view(Results_page& page, QProgressBar& progress, std::function<void()> show_results);

    void Add_point(Q_series series, double x, double y, const std::string& label) override;
    void Add_bar(double start, double end, double row, const std::string& label, Q_colour colour) override;
    void Set_progress(int position) override;
    void Show_results() override;

    // Empties all four series and undoes any zoom. A chart not on screen is
    // redrawn when it is shown, never with an older picture.
    void Clear();
    // Hands over everything pending, sets the axes, repaints what is on screen.
    void Flush();
    // Undoes a zoom of one chart: its axes span the whole run again.
    void Show_all(QCustomPlot& chart);

    static constexpr int repaint_ms = 250;

private:
    // The tallest point at each x of a lime series: later lower ones draw nothing new.
    struct Edge_bars {
        std::vector<QCPBarsData> tops;
        bool changed = false;
        void Add(double x, double y);
    };
    void Set_ranges();
    void Set_chart1_ranges();
    void Set_chart3_ranges();
    void Replot();

    Results_page& page;
    QProgressBar& progress;
    std::function<void()> show_results;
    Chart_refresh* chart1_refresh;  // owned by its chart
    Chart_refresh* chart3_refresh;

    QVector<QCPGraphData> pending_line;  // Series1 points not yet in the chart
    Edge_bars series2, series3;
    int position = 0;                    // of the progress bar, applied at the next repaint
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
