#include "draw_view.h"

#include "base/checked_math.h"
#include "base/stop_request.h"
#include "js_values.h"

using emscripten::val;

// Labels and colour are not passed: a point's label is its count (the
// web-api note says which), and every bar is blue.
void Draw_view::Add_point(Q_series which, double x, double y, const std::string&)
{
    if (picture) {
        if (which == Q_series::Series1) picture->Add_line(x, y);
        else if (which == Q_series::Series2) picture->Add_line_edge(x, y);
        else picture->Add_busy_edge(x, y);
        return;
    }
    std::vector<double>& points = series[static_cast<int>(which)];
    // Series1 draws the line's steps; the edge bars repeat one point per event.
    if (which != Q_series::Series1) {
        Add_edge(points, x, y);
        return;
    }
    points.push_back(x);
    points.push_back(y);
}

void Draw_view::Add_edge(std::vector<double>& points, double x, double y)
{
    const std::size_t n = points.size();
    if (n >= 2 && points[n - 2] == x && points[n - 1] == y) return;
    points.push_back(x);
    points.push_back(y);
}

// The calls' chunk: the edges (once while they stand), the points of the
// line, and a service's bar from the event that started it, the one event
// whose calls hand it first.
void Draw_view::Draw(const Q_event& event)
{
    if (picture) {
        Draw_into_picture(event);
        return;
    }
    Add_edge(series[1], event.T, event.q_max + 1);
    Add_edge(series[2], event.T, event.servers + 0.5);
    // The line's second point only where the event moved it: the same
    // point twice draws nothing more.
    std::vector<double>& line = series[0];
    line.insert(line.end(), {event.time, static_cast<double>(event.line_before)});
    if (event.line_after != event.line_before) line.insert(line.end(), {event.time, static_cast<double>(event.line_after)});
    if (event.started >= 0) {
        const auto server = static_cast<std::size_t>(event.started);
        static const std::string none;
        Add_bar(event.start[server], event.departure[server], event.started + 1, none, clBlue);
    }
    progress = Truncate_to_int(event.time);
    if (++events >= stop_poll_events) Flush();
}

// The same calls, kept in the picture.
void Draw_view::Draw_into_picture(const Q_event& event)
{
    picture->Add_line_edge(event.T, event.q_max + 1);
    picture->Add_busy_edge(event.T, event.servers + 0.5);
    picture->Add_line(event.time, event.line_before);
    picture->Add_line(event.time, event.line_after);
    if (event.started >= 0) {
        const auto server = static_cast<std::size_t>(event.started);
        Add_bar(event.start[server], event.departure[server], event.started + 1, {}, clBlue);
    }
    progress = Truncate_to_int(event.time);
    if (++events >= stop_poll_events) Flush();
}

void Draw_view::Add_bar(double start, double end, double row, const std::string&, Q_colour)
{
    const std::size_t index = row >= 1 ? static_cast<std::size_t>(row) - 1 : 0;
    if (last_bar.size() <= index) last_bar.resize(index + 1, {-1.0, -1.0});
    if (last_bar[index] == std::make_pair(start, end)) return;
    last_bar[index] = {start, end};
    if (picture) {
        picture->Add_bar(start, end, static_cast<int>(index) + 1);
        return;
    }
    bars.push_back(start);
    bars.push_back(end);
    bars.push_back(row);
}

void Draw_view::Set_progress(int position)
{
    progress = position;
    if (++events >= stop_poll_events) Flush();
}

void Draw_view::Show_results() { Flush(true); }

void Draw_view::Flush(bool show_results)
{
    events = 0;
    if (on_draw.isUndefined() || on_draw.isNull()) return;
    val chunk = val::object();
    chunk.set("series1", Float64_array(series[0]));
    chunk.set("series2", Float64_array(series[1]));
    chunk.set("series3", Float64_array(series[2]));
    chunk.set("bars", Float64_array(bars));
    chunk.set("progress", progress);
    chunk.set("showResults", show_results);
    for (std::vector<double>& points : series) points.clear();
    bars.clear();
    on_draw(chunk);
}
