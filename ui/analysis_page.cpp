#include "analysis_page.h"

#include "settings/analysis_check.h"
#include "controls.h"
#include "base/errors.h"
#include "look.h"
#include "base/number_read.h"
#include "qt_message_sink.h"
#include "batch/result_file_reader.h"
#include "analysis/summary_csv.h"
#include "selected_rectangle.h"
#include "summary_table_model.h"
#include "analysis/sweep_chart.h"

#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include <qcustomplot.h>

#include <algorithm>
#include <new>

namespace {

// Colours of the series, one per value of the other swept parameters; the
// theory is drawn in its own colour, which no series takes.
const QColor series_colours[] = {QColor(0x00, 0x00, 0xFF), QColor(0x00, 0x80, 0x00), QColor(0xFF, 0x80, 0x00),
                                 QColor(0x80, 0x00, 0x80), QColor(0x00, 0x80, 0x80), QColor(0x80, 0x80, 0x00),
                                 QColor(0xFF, 0x00, 0xFF), QColor(0x80, 0x40, 0x00)};
const QColor theory_colour(0xFF, 0x00, 0x00);

QString Ask_save(QWidget* parent, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
}

QString Ask_open(QWidget* parent, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QPushButton* Make_button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(Gothic(12));
    return button;
}

QLabel* Make_caption(QWidget* parent, const char* name, const QString& caption)
{
    QLabel* label = Make_label(parent, name, "", Gothic(12));
    label->setText(caption);
    return label;
}

// The width a caption needs: its place in the Japanese window, or more when its text is longer.
int Caption_width(const QLabel* caption, int japanese_width)
{
    return std::max(japanese_width, caption->sizeHint().width());
}

// A text file a user named cannot be read whole: a message, not a crash.
constexpr qint64 largest_result_file = 1LL << 30;

}  // namespace

Analysis_page::Analysis_page(Window_sink& messages, QWidget* parent)
    : QWidget(parent), messages(messages), choose_save(Ask_save), choose_open(Ask_open),
      model(new Summary_table_model(this))
{
    setObjectName("TabSheet4");
    Set_panel_colour(this, colours::clBtnFace);
    setAutoFillBackground(true);

    // A caption longer than its Japanese one (in English) takes room from the
    // selector after it, whose right edge stays put.
    Label32 = Make_caption(this, "Label32", tr("指標"));
    const int measure_caption = Caption_width(Label32, 30);
    Place(Label32, 8, 8, measure_caption, 18);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setFont(Gothic(12));
    Place(ComboBox1, 10 + measure_caption, 6, 160 - measure_caption, 22);
    Label33 = Make_caption(this, "Label33", tr("横軸"));
    const int axis_caption = Caption_width(Label33, 30);
    Place(Label33, 178, 8, axis_caption, 18);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setFont(Gothic(12));
    Place(ComboBox2, 180 + axis_caption, 6, 100 - axis_caption, 22);
    Button4 = Make_button(this, "Button4", tr("開く..."));
    Place(Button4, 290, 5, 70, 24);
    Button5 = Make_button(this, "Button5", tr("PNG保存"));
    Place(Button5, 364, 5, 76, 24);
    Button6 = Make_button(this, "Button6", tr("PDF保存"));
    Place(Button6, 444, 5, 76, 24);
    Button7 = Make_button(this, "Button7", tr("CSV保存"));
    Place(Button7, 524, 5, 72, 24);

    Chart4 = new QCustomPlot(this);
    Chart4->setObjectName("Chart4");
    Chart4->setBackground(colours::clBtnFace);
    Chart4->axisRect()->setBackground(Qt::NoBrush);
    for (QCPAxis* axis : {Chart4->xAxis, Chart4->yAxis}) {
        axis->setLabelFont(Mincho(12, true));
        axis->setTickLabelFont(Mincho(12));
    }
    Chart4->legend->setFont(Gothic(11));
    Chart4->legend->setBrush(QColor(0xFF, 0xFF, 0xFF, 0xC0));
    // Most measures grow along a sweep: the upper left corner is the emptiest.
    Chart4->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    Chart4->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    Place(Chart4, 4, 32, 592, 200);

    StringGrid2 = new QTableView(this);
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setFont(Gothic(12));
    StringGrid2->setModel(model);
    StringGrid2->verticalHeader()->setDefaultSectionSize(18);
    StringGrid2->horizontalHeader()->setDefaultSectionSize(64);
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Place(StringGrid2, 4, 236, 592, 112);

    // A caption longer than its Japanese one moves what follows it to the right;
    // the row has room up to the copy button.
    Label34 = Make_caption(this, "Label34", tr("信頼水準"));
    const int confidence_caption = Caption_width(Label34, 56);
    Place(Label34, 8, 356, confidence_caption, 18);
    Edit37 = Make_edit(this, "Edit37", Gothic(12));
    const int shift1 = confidence_caption - 56;
    Place(Edit37, 66 + shift1, 353, 50, 22);
    Label35 = Make_caption(this, "Label35", tr("精度"));
    const int precision_caption = Caption_width(Label35, 32);
    Place(Label35, 128 + shift1, 356, precision_caption, 18);
    Edit38 = Make_edit(this, "Edit38", Gothic(12));
    Edit38->setPlaceholderText(tr("なし"));
    const int shift2 = shift1 + precision_caption - 32;
    Place(Edit38, 162 + shift2, 353, 50, 22);
    Label36 = Make_caption(this, "Label36", tr("ウォームアップ"));
    const int warmup_caption = Caption_width(Label36, 90);
    Place(Label36, 226 + shift2, 356, warmup_caption, 18);
    Edit39 = Make_edit(this, "Edit39", Gothic(12));
    Place(Edit39, 318 + shift2 + warmup_caption - 90, 353, 60, 22);
    // Read with the other settings (by its name, as every control): the runs
    // of a START! then fill the theory column and this page's theory line
    // from the extended theory.
    CheckBox12 = new QCheckBox(tr("拡張理論値"), this);
    CheckBox12->setObjectName("CheckBox12");
    CheckBox12->setFont(Gothic(12));
    CheckBox12->setToolTip(tr("教科書の6つの場合のほかも、厳密解・数値解・近似(≒)で理論値を示します"));
    const int theory_left = 386 + shift2 + warmup_caption - 90;
    Place(CheckBox12, theory_left, 354, std::max(60, 520 - theory_left), 20);
    Button8 = Make_button(this, "Button8", tr("コピー"));
    Place(Button8, 524, 352, 72, 24);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { Redraw(); }); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { Redraw(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { Guarded([this] { Button5Click(); }); });
    connect(Button6, &QPushButton::clicked, this, [this] { Guarded([this] { Button6Click(); }); });
    connect(Button7, &QPushButton::clicked, this, [this] { Guarded([this] { Button7Click(); }); });
    connect(Button8, &QPushButton::clicked, this, [this] { Guarded([this] { Button8Click(); }); });
    auto* copy = new QShortcut(QKeySequence::Copy, StringGrid2, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { Guarded([this] { Button8Click(); }); });
    Show_summaries({}, false);
}

void Analysis_page::Set_file_choosers(File_chooser save, File_chooser open)
{
    choose_save = std::move(save);
    choose_open = std::move(open);
}

template <class Step> void Analysis_page::Guarded(Step step)
{
    try {
        step();
    } catch (const std::bad_alloc&) {
        messages.Show_message(memory_error_text);
    } catch (const std::exception& error) {
        messages.Show_error(error.what());
    }
}

void Analysis_page::Show_summaries(std::vector<Combination_summary> shown, bool with_reached)
{
    const QString measure = ComboBox1->currentText();
    const QString x = ComboBox2->currentText();
    summaries = std::move(shown);
    reached = with_reached;
    model->Set_summaries(&summaries, reached);
    // Column headers are whole words in either language (the English "Combination" is the widest).
    QHeaderView* header = StringGrid2->horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column)
        header->resizeSection(column, std::max(header->defaultSectionSize(), header->sectionSizeHint(column)));

    // The selectors are refilled without drawing once per item.
    const QSignalBlocker block_measure(ComboBox1);
    const QSignalBlocker block_x(ComboBox2);
    ComboBox1->clear();
    for (const std::string& name : Summary_measures(summaries)) ComboBox1->addItem(QString::fromStdString(name));
    const int kept_measure = ComboBox1->findText(measure.isEmpty() ? QStringLiteral("L") : measure);
    ComboBox1->setCurrentIndex(kept_measure >= 0 ? kept_measure : ComboBox1->findText(QStringLiteral("L")));
    ComboBox2->clear();
    for (const Sweep_parameter parameter : Swept_parameters(summaries))
        ComboBox2->addItem(QString::fromUtf8(Parameter_label(parameter)), static_cast<int>(parameter));
    const int kept_x = ComboBox2->findText(x);
    ComboBox2->setCurrentIndex(kept_x >= 0 ? kept_x : 0);
    ComboBox2->setEnabled(ComboBox2->count() > 1);
    const bool any = !summaries.empty();
    for (QWidget* control : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Button5),
                             static_cast<QWidget*>(Button6), static_cast<QWidget*>(Button7), static_cast<QWidget*>(Button8)})
        control->setEnabled(any);
    Redraw();
}

void Analysis_page::Redraw()
{
    Chart4->clearPlottables();
    Chart4->legend->setVisible(false);
    const std::string measure = ComboBox1->currentText().toStdString();
    std::optional<Sweep_parameter> x;
    if (ComboBox2->currentIndex() >= 0) x = static_cast<Sweep_parameter>(ComboBox2->currentData().toInt());
    Chart4->xAxis->setLabel(x ? QString::fromUtf8(Parameter_label(*x)) : tr("組合せ"));
    Chart4->yAxis->setLabel(QString::fromStdString(measure));
    if (measure.empty()) {
        Chart4->replot();
        return;
    }

    const std::vector<Chart_series> series = Sweep_series(summaries, measure, x);
    bool theory_in_legend = false;
    for (size_t i = 0; i < series.size(); ++i) {
        const Chart_series& one = series[i];
        const QColor colour = series_colours[i % std::size(series_colours)];
        QVector<double> keys, means, below, above, theory_keys, theory;
        for (const Chart_point& point : one.points) {
            keys << point.x;
            means << point.mean;
            // A mean without an interval (one trial) gets no bar.
            below << (point.low ? point.mean - *point.low : 0.0);
            above << (point.high ? *point.high - point.mean : 0.0);
            if (point.theory) {
                theory_keys << point.x;
                theory << *point.theory;
            }
        }
        auto* means_graph = new QCPGraph(Chart4->xAxis, Chart4->yAxis);
        means_graph->setName(one.label.empty() ? tr("平均") : QString::fromStdString(one.label));
        means_graph->setPen(QPen(colour, 1));
        means_graph->setLineStyle(QCPGraph::lsLine);
        means_graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 6));
        means_graph->setData(keys, means, true);
        auto* bars = new QCPErrorBars(Chart4->xAxis, Chart4->yAxis);
        bars->removeFromLegend();
        bars->setDataPlottable(means_graph);
        bars->setData(below, above);
        bars->setPen(QPen(colour, 1));
        if (!theory.isEmpty()) {
            auto* theory_graph = new QCPGraph(Chart4->xAxis, Chart4->yAxis);
            theory_graph->setName(tr("理論値"));
            theory_graph->setPen(QPen(theory_colour, 1.5, Qt::DashLine));
            theory_graph->setData(theory_keys, theory, true);
            // One legend entry stands for the theory of every series.
            if (theory_in_legend) theory_graph->removeFromLegend();
            theory_in_legend = true;
        }
    }
    Chart4->legend->setVisible(Chart4->legend->itemCount() > 0);
    Chart4->rescaleAxes();
    // Room around the points, so the outermost error bars and markers show whole.
    for (QCPAxis* axis : {Chart4->xAxis, Chart4->yAxis}) {
        const QCPRange range = axis->range();
        const double margin = range.size() > 0 ? range.size() * 0.08 : (range.lower != 0 ? std::abs(range.lower) * 0.1 : 1);
        axis->setRange(range.lower - margin, range.upper + margin);
    }
    Chart4->replot();
}

void Analysis_page::Open_file(const QString& path)
{
    // The confidence is checked before the file is read, as a batch checks it.
    Form_texts form = Default_form();
    form.Edit37 = Edit37->text().toStdString();
    Analysis_settings settings;
    const std::string refusal = Read_analysis(form, 0, 1, settings);
    if (!refusal.empty()) {
        messages.Show_message(refusal);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        messages.Show_message(tr("ファイル %1 を開けません: %2").arg(path, file.errorString()).toStdString());
        return;
    }
    if (file.size() > largest_result_file) {
        messages.Show_message(tr("ファイル %1 は結果ファイルとしては大きすぎます").arg(path).toStdString());
        return;
    }
    const QByteArray bytes = file.readAll();
    const Read_result read = Read_result_file(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!read.ok) {
        messages.Show_message(read.message);
        return;
    }
    Show_summaries(Summarize(read.combinations, settings.confidence), false);
}

void Analysis_page::Button4Click()
{
    const QString path = choose_open(this, tr("結果ファイル(*.txt);;すべてのファイル(*)"));
    if (!path.isEmpty()) Open_file(path);
}

QString Analysis_page::Save_name(const QString& filter, const QString& suffix)
{
    QString name = choose_save(this, filter);
    if (!name.isEmpty() && !name.endsWith(suffix, Qt::CaseInsensitive)) name += suffix;
    return name;
}

void Analysis_page::Button5Click()
{
    const QString name = Save_name(tr("PNGファイル(*.png)"), ".png");
    if (name.isEmpty()) return;
    if (!Chart4->savePng(name)) throw Error(tr("ファイルに書き込めません: %1").arg(name).toStdString());
}

void Analysis_page::Button6Click()
{
    const QString name = Save_name(tr("PDFファイル(*.pdf)"), ".pdf");
    if (name.isEmpty()) return;
    if (!Chart4->savePdf(name)) throw Error(tr("ファイルに書き込めません: %1").arg(name).toStdString());
}

void Analysis_page::Button7Click()
{
    const QString name = Save_name(tr("CSVファイル(*.csv)"), ".csv");
    if (name.isEmpty()) return;
    const std::string text = Summary_csv(summaries, reached);
    QFile file(name);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    const QString reason = file.errorString();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        throw Error(tr("ファイルに書き込めません: %1 (%2)").arg(name, reason).toStdString());
}

void Analysis_page::Button8Click()
{
    // The selected rectangle, or the whole table with its heading when nothing is selected.
    const QRect selected = Selected_rectangle(*StringGrid2->selectionModel());
    int left = selected.left(), top = selected.top(), right = selected.right(), bottom = selected.bottom();
    QString text;
    if (selected.isNull()) {
        left = 0;
        top = 0;
        right = model->columnCount() - 1;
        bottom = model->rowCount() - 1;
        for (int column = left; column <= right; ++column)
            text += model->headerData(column, Qt::Horizontal).toString() + '\t';
        text += '\n';
    }
    text += model->Cells_text(left, top, right, bottom);
    QGuiApplication::clipboard()->setText(text);
}
