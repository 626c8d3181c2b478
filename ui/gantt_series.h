// Series102: the servers' busy periods as bars, one row per server.
#pragma once
#include <QColor>
#include <map>
#include <vector>

#include <qcustomplot.h>

// A QCustomPlot plottable for many bars. Drawing visits only the bars inside
// the visible key range, and bars of one row and colour that touch on screen
// are painted as one rectangle, so a long run stays quick to redraw.
class Gantt_series : public QCPAbstractPlottable {
    Q_OBJECT
public:
    Gantt_series(QCPAxis* key_axis, QCPAxis* value_axis);

    // Adds a bar from start to end at height row. The same start, end and row
    // as the row's latest bar adds nothing and returns false: a run reports a
    // service again at every event while it lasts.
    bool Add(double start, double end, double row, QColor colour);
    void Clear();
    int Bar_count() const { return bar_count; }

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
        QRgb colour;
    };
    struct Row {
        std::vector<Bar> bars;
        bool ordered = true;  // starts and ends both non-decreasing: the visible ones are found by search
    };

    std::map<double, Row> rows;  // by height
    int bar_count = 0;
    double key_min = 0, key_max = 0;
};
