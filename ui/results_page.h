// TabSheet2 "結果": the line-length chart, the servers' chart and the results grid.
#pragma once
#include <QSize>
#include <QWidget>

class Gantt_series;
class Step_series;
class QAction;
class QCPBars;
class QCPGraph;
class QCPItemStraightLine;
class QCustomPlot;
class QLabel;
class QMenu;
class QTableView;
class Result_table_model;

class Results_page : public QWidget {
    Q_OBJECT
public:
    explicit Results_page(Result_table_model& grid, QWidget* parent = nullptr);

    // Places the charts and the grid for a window grown by this much over its
    // default size (none: where they always were). The grid keeps its right
    // edge and is as wide as its columns; the charts take the rest.
    void Arrange(QSize growth);

    // Chart1: the line length over time.
    QCustomPlot* Chart1;
    Step_series* Series1;  // red step area
    QCPBars* Series2;    // lime, keeps the axes reaching T and one above the longest line
    QMenu* PopupMenu1;
    QAction *N1, *SaveasBitmap1;
    QAction* ShowAll1;   // the whole run again after a zoom, as a double click does
    QAction* RunningAverage1;  // checked: the running average of the number in the system over the chart
    QCPGraph* Series4;   // the running average, from 0 to t
    QCPGraph* Series5;   // the theory of L, dashed
    QCPItemStraightLine* Warmup_mark;  // at W

    // Chart3: the busy periods of the servers.
    QCustomPlot* Chart3;
    Gantt_series* Series102;
    QCPBars* Series3;    // lime, keeps the axes reaching T and half a row above the top server
    QMenu* PopupMenu2;
    QAction *CopytoClipboad1, *SaveasBitmap2;
    QAction* ShowAll2;

    QTableView* StringGrid1;
    QMenu* PopupMenu3;
    QAction* CopytoClipboad2;

    // Under the grid, when W > 0: the measured stretch W <= t <= T of the
    // run the grid shows. 0 hides it.
    void Show_warmup(double warmup);
    double Warmup_shown() const { return warmup; }
    QLabel* Label37;

private:
    // Each column as wide as the widest text it can hold.
    void Size_columns();

    QSize growth;  // of the window over its default size
    double warmup = 0;
};
