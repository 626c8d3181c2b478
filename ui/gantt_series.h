// Series102: the servers' busy periods as bars, one row per server.
#pragma once
#include "chunked_store.h"
#include "key_pixels.h"

#include <QColor>
#include <map>
#include <utility>
#include <vector>

#include <qcustomplot.h>

// A QCustomPlot plottable for many bars. Each row keeps which pixel columns
// of the current view its bars cover, extended as bars are added, so a redraw
// costs the chart's width however long the run; bars shorter than a pixel
// merge into the columns they touch. A zoom or a new size derives the columns
// again from the bars inside the view. A bar that starts where its row's last
// one ended (a server going straight on to the next customer) lengthens that
// one: the picture is the same at any zoom, and a busy server holds one bar
// per busy period, not one per customer.
class Gantt_series : public QCPAbstractPlottable {
    Q_OBJECT
public:
    Gantt_series(QCPAxis* key_axis, QCPAxis* value_axis);

    // Adds a bar from start to end at height row. The same start, end and row
    // as the row's latest bar adds nothing and returns false: a run reports a
    // service again at every event while it lasts. Whole rows of one colour
    // (the servers) are found by their number, in constant time.
    bool Add(double start, double end, double row, QRgb colour);
    // Empties the series, keeping the rows' memory for the next run's bars.
    void Clear();
    // Gives back the memory kept by Clear and not filled again since.
    void Release_spare();
    // Bars added (each service one), merged or not.
    int Bar_count() const { return bar_count; }
    // Memory held for the bars and the columns.
    size_t Bytes() const;

    double selectTest(const QPointF& pos, bool only_selectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& found_range, QCP::SignDomain in_sign_domain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& found_range, QCP::SignDomain in_sign_domain = QCP::sdBoth,
                           const QCPRange& in_key_range = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    struct Bar {
        double start, end;
    };
    struct Row {
        double start = 0, end = 0;  // the latest bar added, as it came
        Chunked_store<Bar> bars;
        bool ordered = true;  // starts and ends both non-decreasing: the visible ones are found by search
        // the columns of the view its bars cover, and the first bar not yet marked
        std::vector<bool> covered;
        size_t next = 0;
    };
    // Marks the columns the row's bars cover in the current view, from the
    // first bar not yet marked.
    void Mark(Row& row) const;

    Row& Find_row(double row, QRgb colour);
    // The row, added if new, with the store it kept when cleared if any.
    Row& New_row(double row, QRgb colour);

    std::map<std::pair<double, QRgb>, Row> rows;  // by height, then colour
    // The cleared rows' stores, for the same rows of the next run to take.
    std::map<std::pair<double, QRgb>, Chunked_store<Bar>> spare_bars;
    // The row of each whole height below direct_rows, and its colour: a
    // server's bars come at every event, each by its number.
    static constexpr int direct_rows = 1 << 12;
    struct Direct {
        Row* row = nullptr;
        QRgb colour = 0;
    };
    std::vector<Direct> direct;
    int bar_count = 0;
    double key_min = 0, key_max = 0;

    Key_view view;
};
