// The charts' side of a run: bulk hand-over, axes, repeated bars, and the batch's progress bar.
#include "gantt_series.h"
#include "look.h"
#include "engine/result_table.h"
#include "result_table_model.h"
#include "results_page.h"
#include "window_view.h"

#include <QProgressBar>
#include <QTest>

#include <qcustomplot.h>

class Window_view_test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void Points_reach_the_chart_in_bulk_and_keep_their_order();
    void A_repeated_bar_adds_nothing();
    void Axes_keep_their_minima_and_reach_the_largest_value();
    void Clear_empties_the_series_and_undoes_a_zoom();
    void Bars_are_drawn_in_their_rows_and_colours();
    void Batch_progress_counts_the_runs();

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
    QCOMPARE(page->Series1->dataCount(), 0);  // held until the next repaint
    QCOMPARE(progress->value(), 0);

    view->Show_results();
    QCOMPARE(shown, 1);
    QCOMPARE(page->Series1->dataCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(page->Series1->data()->at(i)->key, points[i][0]);
        QCOMPARE(page->Series1->data()->at(i)->value, points[i][1]);
    }
    QCOMPARE(progress->value(), 5);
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
    QCOMPARE(page->Series1->dataCount(), 0);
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

QTEST_MAIN(Window_view_test)
#include "window_view_test.moc"
