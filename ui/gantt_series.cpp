#include "gantt_series.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double half_height = 0.3;  // of a bar, in rows

}  // namespace

Gantt_series::Gantt_series(QCPAxis* key_axis, QCPAxis* value_axis) : QCPAbstractPlottable(key_axis, value_axis)
{
    setPen(Qt::NoPen);
    setBrush(QColor(0, 0, 255));
    setSelectable(QCP::stNone);
}

bool Gantt_series::Add(double start, double end, double row, QColor colour)
{
    Row& target = rows[row];
    if (!target.bars.empty()) {
        const Bar& last = target.bars.back();
        if (last.start == start && last.end == end) return false;
        if (start < last.start || end < last.end) target.ordered = false;
    }
    target.bars.push_back({start, end, colour.rgb()});
    key_min = bar_count == 0 ? std::min(start, end) : std::min({key_min, start, end});
    key_max = bar_count == 0 ? std::max(start, end) : std::max({key_max, start, end});
    ++bar_count;
    return true;
}

void Gantt_series::Clear()
{
    rows.clear();
    bar_count = 0;
    key_min = key_max = 0;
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
    return QCPRange(rows.begin()->first, rows.rbegin()->first);
}

void Gantt_series::draw(QCPPainter* painter)
{
    QCPAxis* key_axis = keyAxis();
    QCPAxis* value_axis = valueAxis();
    if (!key_axis || !value_axis) return;
    const QCPRange visible = key_axis->range();
    painter->setPen(Qt::NoPen);
    painter->setAntialiasing(false);
    // Deep zoom puts bar ends far off screen: keep them near it, inside int range.
    const QRect area = clipRect();
    const double far_left = area.left() - 2.0, far_right = area.right() + 2.0;
    const auto on_screen = [&](double x) { return std::clamp(x, far_left, far_right); };

    for (const auto& [height, row] : rows) {
        const double top = std::clamp(value_axis->coordToPixel(height + half_height), area.top() - 2.0, area.bottom() + 2.0);
        const double bottom = std::clamp(value_axis->coordToPixel(height - half_height), area.top() - 2.0, area.bottom() + 2.0);
        const int y1 = static_cast<int>(std::floor(std::min(top, bottom)));
        const int y2 = std::max(y1 + 1, static_cast<int>(std::ceil(std::max(top, bottom))));

        auto first = row.bars.begin();
        if (row.ordered)
            first = std::lower_bound(row.bars.begin(), row.bars.end(), visible.lower,
                                     [](const Bar& bar, double key) { return bar.end < key; });
        // One rectangle runs on while the next bar of the same colour touches it.
        bool open = false;
        int x1 = 0, x2 = 0;
        QRgb colour = 0;
        const auto paint = [&] {
            if (open) painter->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColor(colour));
        };
        for (auto bar = first; bar != row.bars.end(); ++bar) {
            if (bar->start > visible.upper) {
                if (row.ordered) break;
                continue;
            }
            if (bar->end < visible.lower) continue;
            const double a = on_screen(key_axis->coordToPixel(bar->start));
            const double b = on_screen(key_axis->coordToPixel(bar->end));
            const int left = static_cast<int>(std::floor(std::min(a, b)));
            const int right = std::max(left + 1, static_cast<int>(std::ceil(std::max(a, b))));
            if (open && bar->colour == colour && left <= x2 && right >= x1) {
                x1 = std::min(x1, left);
                x2 = std::max(x2, right);
                continue;
            }
            paint();
            open = true;
            x1 = left;
            x2 = right;
            colour = bar->colour;
        }
        paint();
    }
}

void Gantt_series::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    painter->fillRect(rect, brush());
}
