#include "run_picture.h"

#include <algorithm>
#include <cmath>

namespace {

bool Same_view(const Picture_view& a, const Picture_view& b)
{
    return a.from == b.from && a.to == b.to && a.columns == b.columns;
}

// Where a view's points or bars start: one before the first at or past its
// left end, so that the line enters the picture as the whole does.
std::size_t One_before(const Drawn_values& values, double x)
{
    const std::size_t first = First_at_least(values, x);
    return first > 0 ? first - 1 : 0;
}

}  // namespace

std::size_t First_at_least(const Drawn_values& values, double x)
{
    return static_cast<std::size_t>(std::lower_bound(values.begin(), values.end(), x) - values.begin());
}

void Edge_bars::Add_other(double key, double top)
{
    last = {key, top};
    const auto found = index.find(key);
    if (found == index.end()) {
        index.emplace(key, tops.size());
        tops.emplace_back(key, top);
    } else if (top > tops[found->second].second) {
        tops[found->second].second = top;
    }
    key_max = std::max(key_max, key);
    value_max = std::max(value_max, top);
}

std::vector<double> Edge_bars::Pairs() const
{
    std::vector<double> pairs;
    pairs.reserve(2 * tops.size());
    for (const auto& [key, top] : tops) pairs.insert(pairs.end(), {key, top});
    return pairs;
}

void Run_picture::Add_bar(double start, double end, int row)
{
    if (rows.size() < static_cast<std::size_t>(row)) rows.resize(static_cast<std::size_t>(row));
    Row& bars = rows[static_cast<std::size_t>(row) - 1];
    if (!bars.starts.empty() && bars.starts.back() == start) {
        bars.ends.back() = std::max(bars.ends.back(), end);
    } else {
        bars.starts.push_back(start);
        bars.ends.push_back(end);
    }
    busy_x_max = std::max({busy_x_max, end, start});
}

Picture_extent Run_picture::Line_whole() const
{
    const double x = std::max(line_x_max, line_edge.key_max), y = std::max(line_y_max, line_edge.value_max);
    return {x > 0 ? x : 1, y > 0 ? y : 1};
}

Picture_extent Run_picture::Busy_whole() const
{
    const double x = std::max(busy_x_max, busy_edge.key_max), y = busy_edge.value_max;
    return {x > 0 ? x : 1, y > 0.5 ? y : 1.5};
}

// In each pixel column the first, lowest, highest and last point, in their
// order; one point beyond each end of the view. A column the scan has passed
// gets no later point (the points come in time order), so the scan of the
// same view goes on from the first point of the last column it saw.
Line_picture Run_picture::Line(const Picture_view& view)
{
    const double x_min = view.from, x_max = view.to;
    const double columns = std::max(1.0, view.columns);
    const std::size_t n = xs.size();
    const std::size_t begin = One_before(xs, x_min);
    std::size_t end = First_at_least(xs, x_max);
    while (end < n && xs[end] <= x_max) ++end;
    end = std::min(n, end + 1);
    Line_scan& scan = line_scan;
    if (!scan.valid || !Same_view(scan.view, view) || scan.begin != begin) {
        scan = Line_scan{view, begin, begin, 0, {}, {}, true};
    }
    scan.xs.resize(scan.kept);
    scan.ys.resize(scan.kept);
    // The same column for a point as any other reading of the view gives it.
    const double span = x_max - x_min;
    const auto column_of = [&](double x) { return std::floor((x - x_min) * columns / span); };
    const auto keep = [&](std::size_t index) {
        scan.xs.push_back(xs[index]);
        scan.ys.push_back(ys[index]);
    };
    std::size_t i = scan.next, last_column = scan.next, kept_before = scan.kept;
    while (i < end) {
        last_column = i;
        kept_before = scan.xs.size();
        const double column = column_of(xs[i]);
        std::size_t last = i, low = i, high = i;
        while (last + 1 < end && column_of(xs[last + 1]) == column) {
            ++last;
            if (ys[last] < ys[low]) low = last;
            if (ys[last] > ys[high]) high = last;
        }
        // In their order, each once: the first, the lowest and highest, the last.
        const std::size_t early = std::min(low, high), late = std::max(low, high);
        keep(i);
        if (early != i) keep(early);
        if (late != early) keep(late);
        if (last != late) keep(last);
        i = last + 1;
    }
    scan.next = last_column;
    scan.kept = kept_before;
    return {scan.xs, scan.ys, line_edge.Pairs()};
}

// One server's bars (one after another) within the view, each joined to the
// one before when the gap between them is under a pixel: every pixel column
// a bar touches is still touched, and a long run's thousands of short
// services become the few runs of busy time a canvas shows. A row's bars
// before its last no longer change: what they merged into is kept for the
// next picture of the same view.
Busy_picture Run_picture::Busy(const Picture_view& view)
{
    const double x_min = view.from, x_max = view.to;
    const double pixel = (x_max - x_min) / std::max(1.0, view.columns);
    if (bar_scans.size() < rows.size()) bar_scans.resize(rows.size());
    Busy_picture picture;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        Bar_scan& scan = bar_scans[r];
        const std::size_t begin = One_before(row.ends, x_min);
        if (!scan.valid || !Same_view(scan.view, view) || scan.begin != begin) scan = Bar_scan{view, begin, begin, false, 0, 0, {}, true};
        const auto merge = [&](std::size_t i, bool& open, double& start, double& end, std::vector<double>& closed) {
            if (row.ends[i] < x_min) return;
            if (open && row.starts[i] - end < pixel) {
                end = std::max(end, row.ends[i]);
                return;
            }
            if (open) closed.insert(closed.end(), {start, end});
            open = true;
            start = row.starts[i];
            end = row.ends[i];
        };
        const std::size_t n = row.starts.size(), settled = n > 0 ? n - 1 : 0;
        std::size_t i = scan.next;
        for (; i < settled && row.starts[i] <= x_max; ++i) merge(i, scan.open, scan.start, scan.end, scan.merged);
        scan.next = i;
        // The last bar may still grow: merged into a copy of where the scan stands.
        bool open = scan.open;
        double start = scan.start, end = scan.end;
        std::vector<double> tail;
        for (; i < n && row.starts[i] <= x_max; ++i) merge(i, open, start, end, tail);
        if (open) tail.insert(tail.end(), {start, end});
        const double row_number = static_cast<double>(r + 1);
        for (const std::vector<double>* pairs : {&scan.merged, &tail})
            for (std::size_t k = 0; k + 1 < pairs->size(); k += 2)
                picture.bars.insert(picture.bars.end(), {(*pairs)[k], (*pairs)[k + 1], row_number});
    }
    picture.edge = busy_edge.Pairs();
    return picture;
}
