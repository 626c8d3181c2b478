// Series1: the line length over time, as a red area under a step curve.
#pragma once
#include "chunked_store.h"
#include "key_pixels.h"

#include <vector>

#include <qcustomplot.h>

// A QCustomPlot plottable for the line length of a long run. It keeps the
// times at which the length went up or down, one a unit step in the order they
// came, the direction in the sign (a step down at t is kept as -t), and draws one
// bar a pixel column reaching the greatest length within the column, so the
// picture shows every excursion that drawing each step would, at a cost set
// by the chart's width. The columns of the view are kept and extended as the
// run adds steps; a zoom or a new size derives them again from the steps.
class Step_series : public QCPAbstractPlottable {
    Q_OBJECT
public:
    Step_series(QCPAxis* key_axis, QCPAxis* value_axis);

    // The length is value from time key on; the first value starts from 0.
    // Keys come in non-decreasing order and are not negative (a run's clock).
    void Add(double key, double value)
    {
        // Called twice an event, mostly with the length it already has.
        if (any && static_cast<int>(value) == length) {
            last_key = key;
            return;
        }
        Add_steps(key, value);
    }
    // Empties the series, keeping its memory for the next run's steps.
    void Clear();
    // Gives back the memory kept by Clear and not filled again since.
    void Release_spare();
    // Steps stored (each unit of change is one).
    size_t Step_count() const { return steps.size(); }
    bool Empty() const { return !any; }
    // The length from time key on (after every step at key).
    int Length_at(double key) const;
    // Memory held for the steps and the columns.
    size_t Bytes() const;

    // The least and greatest length in each pixel column of the current view,
    // from the left edge of the axis rectangle; columns past the last key hold -1.
    struct Column {
        int low, high;
    };
    const std::vector<Column>& Columns();

    double selectTest(const QPointF& pos, bool only_selectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& found_range, QCP::SignDomain in_sign_domain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& found_range, QCP::SignDomain in_sign_domain = QCP::sdBoth,
                           const QCPRange& in_key_range = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    void Add_steps(double key, double value);
    // The length before step i.
    int Length_before(size_t i) const;
    // Walks the steps into the columns from where the last walk stopped.
    void Walk();

    Chunked_store<double> steps;       // each unit step's time, negative for a step down
    std::vector<int> block_lengths;    // the length before each block's first step
    int length = 0;                    // after the last step
    double first_key = 0, last_key = 0;
    int most = 0;                      // greatest length so far
    bool any = false;

    // The view the columns were walked for, and where the walk stands.
    Key_view view;
    bool walked = false;
    std::vector<Column> columns;
    size_t next_step = 0;               // the first step not yet walked
    int walk_length = 0;                // the length where the walk stands
    int walk_column = -1;               // the column the walk stands in
};
