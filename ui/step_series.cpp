#include "step_series.h"

#include "key_pixels.h"

#include <algorithm>
#include <cmath>

Step_series::Step_series(QCPAxis* key_axis, QCPAxis* value_axis) : QCPAbstractPlottable(key_axis, value_axis)
{
    setPen(Qt::NoPen);
    setSelectable(QCP::stNone);
}

void Step_series::Add_steps(double key, double value)
{
    const int target = static_cast<int>(value);
    if (!any) first_key = key;
    any = true;
    last_key = key;
    // A step down at key is kept as -key; at key 0 the sign bit tells -0 from 0.
    const auto push = [this](double step) {
        if (steps.size() % Chunked_store<double>::block_size == 0) block_lengths.push_back(length);
        steps.push_back(step);
    };
    for (; length < target; ++length) push(key);
    for (; length > target; --length) push(-key);
    most = std::max(most, length);
}

void Step_series::Clear()
{
    steps.clear();
    block_lengths.clear();
    length = most = 0;
    first_key = last_key = 0;
    any = false;
    walked = false;
    columns = {};
}

void Step_series::Release_spare()
{
    steps.Release_spare();
    block_lengths.shrink_to_fit();
}

int Step_series::Length_before(size_t i) const
{
    if (i == steps.size()) return length;
    // From the length before the step's block, over the block's steps before it.
    const size_t block = i / Chunked_store<double>::block_size;
    const double* const block_steps = steps.Block(block);
    int before = block_lengths[block];
    for (size_t j = 0; j < i % Chunked_store<double>::block_size; ++j) before += std::signbit(block_steps[j]) ? -1 : 1;
    return before;
}

namespace {

// Steps before a time: those at it or earlier, up or down.
size_t Steps_up_to(const Chunked_store<double>& steps, double key)
{
    return steps.Lower_bound(0, key, [](double step, double at) { return std::fabs(step) <= at; });
}

}  // namespace

int Step_series::Length_at(double key) const { return Length_before(Steps_up_to(steps, key)); }

size_t Step_series::Bytes() const
{
    return steps.Bytes() + block_lengths.capacity() * sizeof(int) + columns.capacity() * sizeof(Column);
}

void Step_series::Walk()
{
    QCPAxis* key_axis = keyAxis();
    const Key_view now = Key_view::Of(*key_axis);
    if (!walked || !(now == view)) {
        // A new view: start at its left edge, after every step at or before it.
        view = now;
        walked = true;
        columns.assign(static_cast<size_t>(std::max(0, view.width)), Column{-1, -1});
        next_step = Steps_up_to(steps, view.lower);
        walk_length = Length_before(next_step);
        walk_column = -1;
    }
    if (columns.empty()) return;
    const int last_column = static_cast<int>(columns.size()) - 1;
    const Key_pixels pixel_of(*key_axis);
    const size_t count = steps.size();
    size_t next = next_step;
    int length = walk_length, at_column = walk_column;
    Column* const column_of = columns.data();
    // Keys below column_end fall in the column the walk stands in: most
    // steps of a long run are placed with one comparison.
    double column_end = -HUGE_VAL;
    while (next < count) {
        const double time = std::fabs(steps[next]);
        if (time > view.upper) break;
        if (!(time < column_end)) {
            // The column as the chart places the key: the pixel it maps to.
            // Past the view's lower end, so on the axis rectangle: no pixel below 0 to floor.
            const double pixel = pixel_of(time);
            const int column = std::clamp(static_cast<int>(pixel >= 0 ? pixel : std::floor(pixel)) - view.left, 0, last_column);
            for (; at_column < column; ++at_column) column_of[at_column + 1] = Column{length, length};
            column_end = column < last_column ? pixel_of.First_key_at(view.left + column + 1) : HUGE_VAL;
        }
        // Every step at this instant, up or down as its sign says, then the length it leaves.
        do {
            length += std::signbit(steps[next]) ? -1 : 1;
            ++next;
        } while (next < count && std::fabs(steps[next]) == time);
        Column& here = column_of[at_column];
        here.low = std::min(here.low, length);
        here.high = std::max(here.high, length);
    }
    next_step = next;
    walk_length = length;
    walk_column = at_column;
}

const std::vector<Step_series::Column>& Step_series::Columns()
{
    Walk();
    // The columns past the last step hold its length up to the last key.
    if (any && !columns.empty()) {
        const int end = std::clamp(static_cast<int>(std::floor(keyAxis()->coordToPixel(last_key))) - view.left, -1,
                                   static_cast<int>(columns.size()) - 1);
        for (int column = walk_column + 1; column <= end; ++column)
            columns[static_cast<size_t>(column)] = Column{walk_length, walk_length};
        for (int column = std::max(end, walk_column) + 1; column < static_cast<int>(columns.size()); ++column)
            columns[static_cast<size_t>(column)] = Column{-1, -1};
    }
    return columns;
}

double Step_series::selectTest(const QPointF&, bool, QVariant*) const { return -1; }

QCPRange Step_series::getKeyRange(bool& found_range, QCP::SignDomain) const
{
    found_range = any;
    return QCPRange(first_key, last_key);
}

QCPRange Step_series::getValueRange(bool& found_range, QCP::SignDomain, const QCPRange&) const
{
    found_range = any;
    return QCPRange(0, most);
}

void Step_series::draw(QCPPainter* painter)
{
    if (!any || !keyAxis() || !valueAxis()) return;
    const std::vector<Column>& shown = Columns();
    const QRect area = clipRect();
    const auto y_of = [&](int value) {
        return std::clamp(valueAxis()->coordToPixel(value), area.top() - 2.0, area.bottom() + 2.0);
    };
    const double ground = y_of(0);
    painter->setPen(Qt::NoPen);
    painter->setAntialiasing(false);
    // Neighbouring columns of one height are one rectangle.
    size_t column = 0;
    while (column < shown.size()) {
        const int high = shown[column].high;
        size_t end = column + 1;
        while (end < shown.size() && shown[end].high == high) ++end;
        if (high > 0) {
            const double top = y_of(high);
            painter->fillRect(QRectF(view.left + static_cast<double>(column), top, static_cast<double>(end - column), ground - top),
                              brush());
        }
        column = end;
    }
}

void Step_series::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const { painter->fillRect(rect, brush()); }
