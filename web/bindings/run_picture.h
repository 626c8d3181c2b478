// A drawn run kept whole in the module, and the picture of any part of it at
// the width it is drawn: per pixel column only the points a canvas can tell
// apart (the first, the lowest, the highest and the last), and a server's
// busy bars merged where the gap between them is under a pixel. The page
// then receives a few thousand numbers however long the run, and a zoom asks
// for the part it shows, re-derived from the whole run kept here.
//
// The points stay in the module's memory: handing every drawing call out to
// JavaScript to be kept there cost the browser several times the run itself.
// While a run goes its whole-run view does not move (the edge bars stand at T
// from the first event), so each picture scans only the points and bars added
// since the one before: the pixel columns the run has passed are kept.
#pragma once
#include <cstddef>
#include <deque>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

// A drawn run's values as they come: in blocks, so that a long run's millions
// of points are never copied to a larger array as they grow (nor held twice meanwhile).
using Drawn_values = std::deque<double>;

// A part of the run as a chart shows it: [from, to] at columns pixel columns.
struct Picture_view {
    double from;
    double to;
    double columns;  // at least 1 is used
};

// The whole run's ranges, as the charts show them: from 0, with room while nothing is there.
struct Picture_extent {
    double x_max;
    double y_max;
};

struct Line_picture {
    std::vector<double> xs, ys;   // the line-length area's points (step-left, in order)
    std::vector<double> edge;     // the lime edge bars: key, top pairs
};

struct Busy_picture {
    std::vector<double> bars;     // start, end, row triples
    std::vector<double> edge;
};

// The highest value at each key (the window's edge bars are drawn at one key), keys in their first order.
class Edge_bars {
public:
    void Add(double key, double top)
    {
        if (key != last.first || top != last.second) Add_other(key, top);
    }
    std::vector<double> Pairs() const;
    double key_max = -std::numeric_limits<double>::infinity();
    double value_max = -std::numeric_limits<double>::infinity();

private:
    std::vector<std::pair<double, double>> tops;
    std::unordered_map<double, std::size_t> index;
    // Every event hands its edge again: the last pair again needs no search.
    std::pair<double, double> last{0, -std::numeric_limits<double>::infinity()};
    void Add_other(double key, double top);
};

class Run_picture {
public:
    // Called at every event (inline: the drawing's cost per event is most of its cost).
    // A point equal to the one before it (an event that left the line as it
    // was) draws nothing new and is not kept.
    void Add_line(double x, double y)
    {
        if (!xs.empty() && xs.back() == x && ys.back() == y) return;
        xs.push_back(x);
        ys.push_back(y);
        if (x > line_x_max) line_x_max = x;
        if (y > line_y_max) line_y_max = y;
    }
    void Add_line_edge(double key, double top) { line_edge.Add(key, top); }
    void Add_busy_edge(double key, double top) { busy_edge.Add(key, top); }
    void Add_bar(double start, double end, int row);

    Picture_extent Line_whole() const;
    Picture_extent Busy_whole() const;
    // view.from/to as asked; columns at least 1.
    Line_picture Line(const Picture_view& view);
    Busy_picture Busy(const Picture_view& view);

private:
    // A server's bars: the model draws a bar again while it lasts, so only a
    // bar that starts where its row's last one does not is kept (an equal
    // start only lengthens the last).
    struct Row {
        Drawn_values starts, ends;
    };
    // What a scan of one view left: the scan of the next picture of the same
    // view goes on from there. begin is where the view's points start.
    struct Line_scan {
        Picture_view view{0, 0, 0};
        std::size_t begin = 0;
        std::size_t next = 0;      // the first point of the last column scanned
        std::size_t kept = 0;      // points chosen before it
        std::vector<double> xs, ys;
        bool valid = false;
    };
    struct Bar_scan {
        Picture_view view{0, 0, 0};
        std::size_t begin = 0;
        std::size_t next = 0;      // the first bar not merged yet
        bool open = false;         // a merged bar still growing: start, end
        double start = 0, end = 0;
        std::vector<double> merged;  // start, end pairs closed
        bool valid = false;
    };

    Drawn_values xs, ys;
    double line_x_max = 0, line_y_max = 0, busy_x_max = 0;
    Edge_bars line_edge, busy_edge;
    std::vector<Row> rows;
    Line_scan line_scan;
    std::vector<Bar_scan> bar_scans;  // per row
};

// The index of the first value >= x in the sorted list (its size when none).
std::size_t First_at_least(const Drawn_values& values, double x);
