#include "gantt_series.h"

#include "key_pixels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double half_height = 0.3;  // of a bar, in rows

// std::floor and std::ceil of a pixel held well inside the int range, without a call.
int Floor(double x)
{
    const int whole = static_cast<int>(x);
    return whole - (x < whole);
}
int Ceil(double x)
{
    const int whole = static_cast<int>(x);
    return whole + (x > whole);
}

}  // namespace

Gantt_series::Gantt_series(QCPAxis* key_axis, QCPAxis* value_axis) : QCPAbstractPlottable(key_axis, value_axis)
{
    setPen(Qt::NoPen);
    setBrush(QColor(0, 0, 255));
    setSelectable(QCP::stNone);
}

Gantt_series::Row& Gantt_series::New_row(double row, QRgb colour)
{
    const auto [place, added] = rows.try_emplace({row, colour});
    if (added) {
        // Its own store: a server's row takes a server's memory, not a placeholder's.
        const auto spare = spare_bars.find(place->first);
        if (spare != spare_bars.end()) {
            place->second.bars = std::move(spare->second);
            spare_bars.erase(spare);
        }
    }
    return place->second;
}

Gantt_series::Row& Gantt_series::Find_row(double row, QRgb colour)
{
    // In range, a whole row is its int (no call to floor).
    if (row >= 0 && row < direct_rows && static_cast<double>(static_cast<int>(row)) == row) {
        const auto number = static_cast<size_t>(row);
        if (number < direct.size() && direct[number].row && direct[number].colour == colour) return *direct[number].row;
        Row& found = New_row(row, colour);
        if (number >= direct.size()) direct.resize(number + 1);
        // The first colour a row is drawn in keeps its place; others are looked up.
        if (!direct[number].row) direct[number] = Direct{&found, colour};
        return found;
    }
    return New_row(row, colour);
}

bool Gantt_series::Add(double start, double end, double row, QRgb colour)
{
    Row& target = Find_row(row, colour);
    if (!target.bars.empty()) {
        if (target.start == start && target.end == end) return false;
        const Bar& last = target.bars.back();
        if (start < last.start || end < last.end) target.ordered = false;
    }
    target.start = start;
    target.end = end;
    if (target.ordered && !target.bars.empty() && start == target.bars.back().end) {
        // Straight on from the last bar: the same columns as two touching bars.
        target.bars.Back().end = end;
        // Marked already: marked again, with its new end.
        if (target.next == target.bars.size()) --target.next;
    } else {
        target.bars.push_back({start, end});
    }
    const double low = std::min(start, end), high = std::max(start, end);
    key_min = bar_count == 0 ? low : std::min(key_min, low);
    key_max = bar_count == 0 ? high : std::max(key_max, high);
    ++bar_count;
    return true;
}

void Gantt_series::Clear()
{
    for (auto& [key, row] : rows) {
        row.bars.clear();
        spare_bars.try_emplace(key, std::move(row.bars));  // kept once: a second Clear gives the newer back
    }
    rows.clear();
    direct = {};
    bar_count = 0;
    key_min = key_max = 0;
}

void Gantt_series::Release_spare()
{
    spare_bars.clear();
    for (auto& [key, row] : rows) row.bars.Release_spare();
}

size_t Gantt_series::Bytes() const
{
    size_t bytes = 0;
    for (const auto& [key, bars] : spare_bars) bytes += bars.Bytes();
    for (const auto& [key, row] : rows) bytes += sizeof(Row) + row.bars.Bytes() + row.covered.capacity() / 8;
    return bytes + direct.capacity() * sizeof(Direct);
}

double Gantt_series::selectTest(const QPointF&, bool, QVariant*) const { return -1; }

QCPRange Gantt_series::getKeyRange(bool& found_range, QCP::SignDomain) const
{
    found_range = bar_count > 0;
    return QCPRange(key_min, key_max);
}

QCPRange Gantt_series::getValueRange(bool& found_range, QCP::SignDomain, const QCPRange&) const
{
    found_range = !rows.empty();
    if (rows.empty()) return QCPRange();
    return QCPRange(rows.begin()->first.first, rows.rbegin()->first.first);
}

void Gantt_series::Mark(Row& row) const
{
    QCPAxis* key_axis = keyAxis();
    // Bar ends far off screen are kept near it, inside int range.
    const double far_left = view.left - 2.0, far_right = view.left + view.width + 2.0;
    const auto on_screen = [&](double x) { return std::clamp(x, far_left, far_right); };
    const Key_pixels pixel_of(*key_axis);
    if (row.next == 0 && row.ordered)
        row.next = row.bars.Lower_bound(0, view.lower, [](const Bar& bar, double key) { return bar.end < key; });
    // In an ordered row a bar starts no further left than the last one marked:
    // one that ends below covered_end lies in columns marked already. Most bars
    // of a long run do (many to a pixel column) and are passed over with one comparison.
    int covered_right = std::numeric_limits<int>::min();
    double covered_end = -HUGE_VAL;
    for (; row.next < row.bars.size(); ++row.next) {
        const Bar& bar = row.bars[row.next];
        if (row.ordered && std::max(bar.start, bar.end) < covered_end) continue;
        if (bar.start > view.upper) {
            // An ordered row has nothing further in view; later bars may still come into it.
            if (row.ordered) break;
            continue;
        }
        if (bar.end < view.lower) continue;
        // The pixels a bar covers: at least one, from the one its start falls in.
        const double a = on_screen(pixel_of(bar.start));
        const double b = on_screen(pixel_of(bar.end));
        const int left = Floor(std::min(a, b));
        const int right = std::max(left + 1, Ceil(std::max(a, b)));
        const int from = std::max(left - view.left, 0), to = std::min(right - view.left, view.width);
        for (int column = from; column < to; ++column) row.covered[static_cast<size_t>(column)] = true;
        // This bar's columns are marked, from its left, no further left than
        // any later bar's, up to covered_right.
        if (right > covered_right) {
            covered_right = right;
            covered_end = pixel_of.First_key_at(right);
        }
    }
}

void Gantt_series::draw(QCPPainter* painter)
{
    QCPAxis* key_axis = keyAxis();
    QCPAxis* value_axis = valueAxis();
    if (!key_axis || !value_axis) return;
    const Key_view now = Key_view::Of(*key_axis);
    const bool new_view = !(now == view);
    view = now;
    painter->setPen(Qt::NoPen);
    painter->setAntialiasing(false);
    const QRect clip = clipRect();

    for (auto& [key, row] : rows) {
        if (new_view || row.covered.size() != static_cast<size_t>(std::max(0, view.width))) {
            row.covered.assign(static_cast<size_t>(std::max(0, view.width)), false);
            row.next = 0;
        }
        Mark(row);
        const double height = key.first;
        const double top = std::clamp(value_axis->coordToPixel(height + half_height), clip.top() - 2.0, clip.bottom() + 2.0);
        const double bottom = std::clamp(value_axis->coordToPixel(height - half_height), clip.top() - 2.0, clip.bottom() + 2.0);
        const int y1 = static_cast<int>(std::floor(std::min(top, bottom)));
        const int y2 = std::max(y1 + 1, static_cast<int>(std::ceil(std::max(top, bottom))));
        const QColor colour(key.second);
        // Touching covered columns are one rectangle.
        const int width = static_cast<int>(row.covered.size());
        for (int column = 0; column < width;) {
            if (!row.covered[static_cast<size_t>(column)]) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < width && row.covered[static_cast<size_t>(end)]) ++end;
            painter->fillRect(QRect(view.left + column, y1, end - column, y2 - y1), colour);
            column = end;
        }
    }
}

void Gantt_series::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    painter->fillRect(rect, brush());
}
