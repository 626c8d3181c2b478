#include "results_page.h"

#include "gantt_series.h"
#include "step_series.h"
#include "look.h"
#include "core_texts.h"
#include "result_table_model.h"

#include "base/number_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include <qcustomplot.h>

namespace {

// Only the left button draws a zoom rectangle. A right press would start one
// that the popup menu then takes the release of, leaving it drawn.
class Left_button_zoom : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* chart = static_cast<QCustomPlot*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
        case QEvent::ContextMenu:
            if (chart->selectionRect() && chart->selectionRect()->isActive()) chart->selectionRect()->cancel();
            return false;
        default:
            return false;
        }
    }
};

QCustomPlot* Make_chart(QWidget* parent, const char* name, const QString& bottom_title, const QString& left_title)
{
    auto* chart = new QCustomPlot(parent);
    chart->setObjectName(name);
    chart->setBackground(colours::clBtnFace);
    chart->axisRect()->setBackground(Qt::NoBrush);
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
        axis->setLabelFont(Mincho(12, true));
        axis->setTickLabelFont(Mincho(12));
    }
    chart->xAxis->setLabel(bottom_title);
    chart->yAxis->setLabel(left_title);
    chart->setSelectionRectMode(QCP::srmZoom);
    chart->installEventFilter(new Left_button_zoom(chart));
    chart->setContextMenuPolicy(Qt::CustomContextMenu);
    // Until the first run the chart takes no mouse input and shows no menu.
    chart->setEnabled(false);
    return chart;
}

// A bar series as the charts use it: lime, no outline, not in a legend.
QCPBars* Make_edge_bars(QCustomPlot* chart)
{
    auto* bars = new QCPBars(chart->xAxis, chart->yAxis);
    bars->setPen(Qt::NoPen);
    bars->setBrush(colours::clLime);
    bars->setWidthType(QCPBars::wtAbsolute);
    bars->setWidth(3);
    bars->removeFromLegend();
    return bars;
}

QMenu* Make_menu(QWidget* owner, const char* name)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    QObject::connect(owner, &QWidget::customContextMenuRequested, menu,
                     [owner, menu](const QPoint& at) { menu->popup(owner->mapToGlobal(at)); });
    return menu;
}

QAction* Make_item(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    return item;
}

}  // namespace

Results_page::Results_page(Result_table_model& grid, QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet2");

    Chart1 = Make_chart(this, "Chart1", tr("時間（t）"), tr("待ち行列数（人）"));
    Series1 = new Step_series(Chart1->xAxis, Chart1->yAxis);
    Series1->setObjectName("Series1");
    Series1->setBrush(colours::clRed);
    Series2 = Make_edge_bars(Chart1);
    Series2->setObjectName("Series2");
    PopupMenu1 = Make_menu(Chart1, "PopupMenu1");
    N1 = Make_item(PopupMenu1, "N1", "Copy to Clipboard");
    SaveasBitmap1 = Make_item(PopupMenu1, "SaveasBitmap1", "Save as Bitmap");
    ShowAll1 = Make_item(PopupMenu1, "ShowAll1", "Show All");
    // Off until asked for: a student turns it on to see where the start-up bias fades.
    RunningAverage1 = PopupMenu1->addAction(tr("累積平均"));
    RunningAverage1->setObjectName("RunningAverage1");
    RunningAverage1->setCheckable(true);
    Series4 = Chart1->addGraph();
    Series4->setObjectName("Series4");
    Series4->setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
    Series4->setVisible(false);
    Series5 = Chart1->addGraph();
    Series5->setObjectName("Series5");
    Series5->setPen(QPen(QColor(0x00, 0x00, 0x80), 1.5, Qt::DashLine));
    Series5->setVisible(false);
    Warmup_mark = new QCPItemStraightLine(Chart1);
    Warmup_mark->setObjectName("Warmup_mark");
    Warmup_mark->setPen(QPen(QColor(0x00, 0x80, 0x00), 1.5, Qt::DashDotLine));
    Warmup_mark->point1->setCoords(0, 0);
    Warmup_mark->point2->setCoords(0, 1);
    Warmup_mark->setVisible(false);

    Chart3 = Make_chart(this, "Chart3", tr("時間（t）"), tr("窓口No."));
    Series102 = new Gantt_series(Chart3->xAxis, Chart3->yAxis);
    Series102->setObjectName("Series102");
    Series3 = Make_edge_bars(Chart3);
    Series3->setObjectName("Series3");
    // Servers sit on whole numbers; ticks thin out in steps of whole servers.
    QSharedPointer<QCPAxisTickerFixed> servers(new QCPAxisTickerFixed);
    servers->setTickStep(1.0);
    servers->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    Chart3->yAxis->setTicker(servers);
    PopupMenu2 = Make_menu(Chart3, "PopupMenu2");
    CopytoClipboad1 = Make_item(PopupMenu2, "CopytoClipboad1", "Copy to Clipboard");
    SaveasBitmap2 = Make_item(PopupMenu2, "SaveasBitmap2", "Save as Bitmap");
    ShowAll2 = Make_item(PopupMenu2, "ShowAll2", "Show All");

    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setFont(Gothic(12, true));
    StringGrid1->setModel(&grid);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->horizontalHeader()->setFont(Gothic(12, true));
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->horizontalHeader()->setFixedHeight(20);
    StringGrid1->setCornerButtonEnabled(false);
    // Every text in full: never "…", never wrapped out of its row.
    StringGrid1->setTextElideMode(Qt::ElideNone);
    StringGrid1->setWordWrap(false);
    // A reset of the model sizes the header anew, and a name may be wider.
    Size_columns();
    connect(&grid, &QAbstractItemModel::modelReset, this, [this] {
        Size_columns();
        Arrange(growth);
    });
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Label37 = Make_label(this, "Label37", QString(), Gothic(12));
    Label37->setVisible(false);
    Arrange(QSize(0, 0));
    PopupMenu3 = Make_menu(StringGrid1, "PopupMenu3");
    CopytoClipboad2 = Make_item(PopupMenu3, "CopytoClipboad2", "Copy to Clipboard");
}

void Results_page::Size_columns()
{
    const QFontMetrics metrics(StringGrid1->font());
    // A cell's text sits between the style's margins and the grid line.
    const int margins = 2 * (StringGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid1) + 1) + 1;
    const auto width_of = [&](const QString& text) { return metrics.horizontalAdvance(text) + margins; };

    int names = 122;
    for (const QString& name : Result_names()) names = std::max(names, width_of(name));
    const QAbstractItemModel& cells = *StringGrid1->model();
    names = std::max(names, width_of(cells.headerData(0, Qt::Horizontal).toString()));
    for (int row = 0; row < cells.rowCount(); ++row) names = std::max(names, width_of(cells.index(row, 0).data().toString()));

    // The longest numbers a run writes: general and fixed forms at six digits,
    // an exponent of three digits, the largest count of customers.
    int values = 59;
    for (const char* widest : {"0.000888888", "888888.8888", "-888888.8888", "8.88888E-308", "2147483647"})
        values = std::max(values, width_of(QString::fromLatin1(widest)));
    for (int column = 1; column < cells.columnCount(); ++column)
        values = std::max(values, width_of(cells.headerData(column, Qt::Horizontal).toString()));

    StringGrid1->setColumnWidth(0, names);
    StringGrid1->setColumnWidth(1, values);
    StringGrid1->setColumnWidth(2, values);
}

void Results_page::Arrange(QSize grown)
{
    growth = grown;
    // The grid keeps its right edge and grows to the left as its columns need;
    // the charts take the rest of the width and share the height.
    const int grid_width = std::max(257, StringGrid1->columnWidth(0) + StringGrid1->columnWidth(1) +
                                             StringGrid1->columnWidth(2) + StringGrid1->verticalScrollBar()->sizeHint().width() +
                                             2 * StringGrid1->frameWidth());
    const int grid_left = 336 + 257 + growth.width() - grid_width;
    // A warm-up's line takes the grid's last 20 pixels.
    const int warmup_line = warmup > 0 ? 20 : 0;
    Place(StringGrid1, grid_left, 12, grid_width, 361 + growth.height() - warmup_line);
    Place(Label37, grid_left, 12 + 361 + growth.height() - warmup_line + 2, grid_width, warmup_line - 2);
    const int chart_width = grid_left - 7 - 8;
    const int chart1_height = 177 + growth.height() / 2;
    const int chart3_height = 177 + growth.height() - growth.height() / 2;
    Place(Chart1, 8, 13, chart_width, chart1_height);
    Place(Chart3, 8, 13 + chart1_height + 7, chart_width, chart3_height);
}

void Results_page::Show_warmup(double shown)
{
    warmup = shown;
    const QString W = QString::fromStdString(Number_text(warmup, general(15)));
    Label37->setText(tr("ウォームアップ W = %1：%1 ≦ t ≦ T を集計").arg(W));
    Label37->setVisible(warmup > 0);
    // A long number in English keeps on one line in a smaller type.
    Label37->setFont(Gothic(12));
    if (Label37->sizeHint().width() > StringGrid1->width()) Label37->setFont(Gothic(10));
    Arrange(growth);
}
