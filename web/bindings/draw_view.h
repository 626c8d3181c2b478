// A running model's drawing calls, gathered and handed to the page in
// chunks: one JS call per few thousand events, not one per point. The model
// draws every busy server's bar and the edge bars again at each event: a call
// that repeats the last one of its series or server row adds nothing to the
// picture and is left out, which keeps a chunk a fraction of the size.
// Given a Run_picture, the view draws into it instead: the chunks then carry
// only the progress (their arrays empty), and the picture stays in the module.
#pragma once
#include "engine/q_view.h"
#include "run_picture.h"

#include <emscripten/val.h>

#include <utility>
#include <vector>

class Draw_view : public Q_view {
public:
    explicit Draw_view(emscripten::val on_draw, Run_picture* picture = nullptr)
        : on_draw(std::move(on_draw)), picture(picture) {}

    void Add_point(Q_series series, double x, double y, const std::string& label) override;
    void Add_bar(double start, double end, double row, const std::string& label, Q_colour colour) override;
    void Set_progress(int position) override;
    void Show_results() override;
    bool Shows_labels() const override { return false; }  // a point's label is its count (the page writes it)
    // An event whole: the same chunk as its calls make, with no call a point
    // and the progress taken from the event's time.
    void Draw(const Q_event& event) override;

    // Hands what was gathered to the page as a DrawChunk; show_results marks the last one.
    void Flush(bool show_results = false);

private:
    emscripten::val on_draw;
    Run_picture* picture;
    std::vector<double> series[3];
    std::vector<double> bars;
    std::vector<std::pair<double, double>> last_bar;  // per server row: the last bar's start and end
    // Series2 and Series3 leave out a point equal to their last one.
    void Add_edge(std::vector<double>& points, double x, double y);
    void Draw_into_picture(const Q_event& event);
    int progress = 0;
    int events = 0;  // progress calls since the last flush: one per event
};
