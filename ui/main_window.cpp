#include "main_window.h"

#include "analysis_page.h"
#include "batch_page.h"
#include "base/checked_math.h"
#include "controls.h"
#include "core_texts.h"
#include "file_dialog.h"
#include "base/errors.h"
#include "engine/q_base.h"
#include "input_lock.h"
#include "look.h"
#include "qt_message_sink.h"
#include "radio_group.h"
#include "result_table_model.h"
#include "selected_rectangle.h"
#include "results_page.h"
#include "settings/analysis_check.h"
#include "settings/settings_check.h"
#include "settings/settings_display.h"
#include "settings_page.h"
#include "base/stop_request.h"
#include "batch/batch_experiment.h"
#include "batch/result_file_reader.h"
#include "window_view.h"
#include "tavrel_version.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <qcustomplot.h>

#include <new>

namespace {

constexpr Q_colour placeholder_colour{0xF0, 0xF0, 0xF0};  // clBtnFace: unseen on the chart's ground

QString Ask_save_file(QWidget* parent, const QString& filter)
{
    // These dialogs replace an existing file without asking.
    return Ask_file_name(parent, QFileDialog::AcceptSave, filter, QFileDialog::DontConfirmOverwrite);
}

// Moves a page's controls by the change of their offset from where they sit
// in a window of the default size.
void Centre_controls(QWidget* page, QPoint offset)
{
    const QPoint before = page->property("tavrel_offset").toPoint();
    if (offset == before) return;
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->move(control->pos() + offset - before);
    page->setProperty("tavrel_offset", offset);
}

bool Same_cells(const Result_table& one, const Result_table& other)
{
    if (one.Row_count() != other.Row_count()) return false;
    for (int row = 0; row < one.Row_count(); ++row)
        for (int column = 0; column < Result_table::columns; ++column)
            if (one.Cell(column, row) != other.Cell(column, row)) return false;
    return true;
}

// Passes the core's messages on and keeps the last one, so the window can
// tell which field a refusal was about.
class Remembering_sink : public Message_sink {
public:
    explicit Remembering_sink(Message_sink& shown) : shown(shown) {}
    void Show_message(const std::string& text) override
    {
        last = text;
        shown.Show_message(text);
    }
    std::string last;

private:
    Message_sink& shown;
};

// The trials of a one-combination result file just written; none when it
// cannot be read back (the page then draws the mean alone).
std::vector<Run_measures> Trials_written(const std::string& path)
{
    QFile file(QFile::decodeName(path.c_str()));
    // Only a file on disk of a size that reads at once (not a device such as /dev/full).
    constexpr qint64 largest = 1LL << 30;
    if (!QFileInfo(file).isFile() || file.size() > largest || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    Read_result read = Read_result_file(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!read.ok || read.combinations.size() != 1) return {};
    return std::move(read.combinations.front().trials);
}

// Counts the handlers running, however they end.
class Running {
public:
    explicit Running(int& count) : count(count) { ++count; }
    ~Running() { --count; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& count;
};

}  // namespace

TForm1::TForm1(Window_sink& messages, QWidget* parent)
    : QWidget(parent), messages(messages), grid(new Result_table_model(table, this)), choose_file(Ask_save_file)
{
    setObjectName("Form1");
    setWindowTitle("Tavrel Ver " TAVREL_VERSION);
    setFont(Gothic(12));
    Set_panel_colour(this, colours::clBtnFace);
    resize(default_size);
    setMinimumSize(default_size);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->tabBar()->setFont(Gothic(15, true));
    TabSheet1 = new Settings_page;
    TabSheet2 = new Results_page(*grid);
    TabSheet3 = new Batch_page;
    TabSheet4 = new Analysis_page(messages);
    PageControl1->addTab(TabSheet1, tr("設定"));
    PageControl1->addTab(TabSheet2, tr("結果"));
    PageControl1->addTab(TabSheet3, tr("実験"));
    PageControl1->addTab(TabSheet4, tr("分析"));
    PageControl1->setCurrentWidget(TabSheet1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Button1 = new QPushButton("START!", this);
    Button1->setObjectName("Button1");
    Button1->setFont(Gothic(19, true));

    Label18 = Make_label(this, "Label18", tr("待ち行列シミュレーション Tavrel"), Gothic(12, true));
    Label18->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    view = std::make_unique<Window_view>(*TabSheet2, *ProgressBar1, [this] {
        grid->Refresh();
        PageControl1->setCurrentWidget(TabSheet2);
    });
    batch_progress = std::make_unique<Window_batch_progress>(*ProgressBar1);

    Connect_handlers();
    Set_tab_order();
    Arrange();
}

TForm1::~TForm1()
{
    // Closing moves the focus out of a field one last time: that is no leaving.
    for (const auto& handler : exit_handlers) handler.first->removeEventFilter(this);
    // The grid reads the table, a member that dies before the base class closes
    // and hides the children: the pages go first.
    delete PageControl1;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closed during a run: the run ends too, rather than computing on unseen.
    Request_stop();
    QWidget::closeEvent(event);
}

void TForm1::Set_file_chooser(File_chooser chooser) { choose_file = std::move(chooser); }

void TForm1::Set_events_interval(int ms) { events_ms = ms; }

void TForm1::Connect_handlers()
{
    Settings_page& page = *TabSheet1;
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(this, &TForm1::Stop_requested, this, [] { Request_stop(); });
    connect(page.Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
    connect(page.RadioGroup2, &Radio_group::Clicked, this, [this] { Guarded([this] { RadioGroup2Click(); }); });
    connect(page.CheckBox1, &QCheckBox::toggled, this, [this] { Guarded([this] { CheckBox1Click(); }); });
    connect(page.CheckBox2, &QCheckBox::toggled, this, [this] { Guarded([this] { CheckBox2Click(); }); });
    // Checking a model button fires its handler; unchecking the others fires nothing.
    const auto on_check = [this](QRadioButton* button, void (TForm1::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) Guarded([this, handler] { (this->*handler)(); });
        });
    };
    on_check(page.RadioButton1, &TForm1::RadioButton1Click);
    on_check(page.RadioButton2, &TForm1::RadioButton2Click);
    on_check(page.RadioButton3, &TForm1::RadioButton3Click);

    // Leaving a field is the focus moving elsewhere, whether or not the text
    // changed, so it is watched as FocusOut rather than editingFinished.
    exit_handlers = {
        {page.Edit1, &TForm1::Edit1Exit}, {page.Edit2, &TForm1::Edit2Exit},  {page.Edit3, &TForm1::Edit3Exit},
        {page.Edit4, &TForm1::Edit4Exit}, {page.Edit7, &TForm1::Edit7Exit},  {page.Edit9, &TForm1::Edit9Exit},
        {page.Edit10, &TForm1::Edit10Exit},
    };
    for (const auto& handler : exit_handlers) handler.first->installEventFilter(this);

    Results_page& results = *TabSheet2;
    const auto on_menu = [this](QAction* item, void (TForm1::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    on_menu(results.N1, &TForm1::N1Click);
    on_menu(results.SaveasBitmap1, &TForm1::SaveasBitmap1Click);
    on_menu(results.CopytoClipboad1, &TForm1::N2Click);
    on_menu(results.SaveasBitmap2, &TForm1::SaveasBitmap2Click);
    on_menu(results.CopytoClipboad2, &TForm1::CopytoClipboad2Click);
    on_menu(results.ShowAll1, &TForm1::ShowAll1Click);
    on_menu(results.ShowAll2, &TForm1::ShowAll2Click);
    connect(results.RunningAverage1, &QAction::toggled, this,
            [this](bool on) { Guarded([this, on] { view->Show_running_average(on); }); });
    connect(results.Chart1, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton) Guarded([this] { ShowAll1Click(); });
    });
    connect(results.Chart3, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton) Guarded([this] { ShowAll2Click(); });
    });
}

void TForm1::Set_tab_order()
{
    QList<QWidget*> order{Button1, PageControl1};
    order += TabSheet1->Tab_order();
    order += TabSheet3->Tab_order();
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TForm1::Arrange()
{
    // The page control takes what the window grows by; the bar, START! and the
    // caption below it stay at the bottom, START! and the caption at the right.
    const QSize growth = (size() - default_size).expandedTo(QSize(0, 0));
    const int dx = growth.width(), dy = growth.height();
    Place(PageControl1, 0, 16, 609 + dx, 409 + dy);
    Place(ProgressBar1, 32, 448 + dy, 273 + dx, 16);
    Place(Button1, 400 + dx, 440 + dy, 81, 31);
    Place(Label18, 360 + dx, 480 + dy, 228, 14);
    TabSheet2->Arrange(growth);
    TabSheet4->Arrange(growth);
    // Pages placed control by control keep their arrangement, centred.
    for (int i = 0; i < PageControl1->count(); ++i) {
        QWidget* page = PageControl1->widget(i);
        if (page != TabSheet2 && page != TabSheet4 && !page->layout()) Centre_controls(page, QPoint(dx / 2, dy / 2));
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && handlers_running == 0) {
        // Another window (a message box, a menu) taking the focus is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const auto handler = exit_handlers.find(watched);
        if (handler != exit_handlers.end() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Guarded([this, handler] { (this->*(handler->second))(); });
    }
    return QWidget::eventFilter(watched, event);
}

template <class Step> void TForm1::Guarded(Step step)
{
    const Running running(handlers_running);
    try {
        step();
    } catch (const Fatal_error& error) {
        messages.Show_message(error.what());
        // A model that could not be allocated ends the click; a broken customer
        // list leaves nothing to trust, and the program ends.
        if (std::string(error.what()) != memory_error_text) QCoreApplication::exit(1);
    } catch (const std::bad_alloc&) {
        messages.Show_message(memory_error_text);
    } catch (const Convert_error& error) {
        messages.Show_error(error.what());
        if (const Control_row* box = Control_holding(settings_read, error.source)) Focus_box(box->name);
    } catch (const std::exception& error) {
        messages.Show_error(error.what());
    }
}

const Form_texts& TForm1::Read_settings()
{
    settings_read = Read_form();
    return settings_read;
}

void TForm1::Focus_box(const std::string& name)
{
    // Once the event being handled is over: a box left with Tab deselects its
    // text after its handler ran. The box the focus leaves for it was not
    // left by the user, and runs no handler.
    QMetaObject::invokeMethod(this, [this, name] {
        const Running running(handlers_running);
        // A disabled box (k while the service is constant) cannot take it.
        auto* edit = findChild<QLineEdit*>(QString::fromStdString(name));
        if (!edit || !edit->isEnabled()) return;
        for (int i = 0; i < PageControl1->count(); ++i)
            if (PageControl1->widget(i)->isAncestorOf(edit)) PageControl1->setCurrentIndex(i);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }, Qt::QueuedConnection);
}

Form_texts TForm1::Read_form() const
{
    // A control not yet on its page keeps its default.
    Form_texts form = Default_form();
    for (const Control_row& row : controls) {
        if (row.text) {
            if (const auto* edit = findChild<QLineEdit*>(row.name)) form.*row.text = edit->text().toStdString();
        } else if (row.checked) {
            if (const auto* box = findChild<QAbstractButton*>(row.name)) form.*row.checked = box->isChecked();
        } else if (row.index) {
            if (const auto* group = findChild<Radio_group*>(row.name)) form.*row.index = group->ItemIndex();
        }
    }
    return form;
}

void TForm1::Show_display(void (*step)(const Form_texts&, Settings_display&))
{
    Settings_display display;
    try {
        step(Read_settings(), display);
    } catch (...) {
        Apply(display);
        throw;
    }
    Apply(display);
}

void TForm1::Apply(const Settings_display& display)
{
    for (const Control_write& write : display.writes) {
        QWidget* control = findChild<QWidget*>(QString::fromStdString(write.control));
        if (!control) continue;  // a batch-page caption before that page has it
        // Captions in the window's language; a box's text is a number.
        const QString text = qobject_cast<QLineEdit*>(control) ? QString::fromStdString(write.text) : Window_text(write.text);
        switch (write.kind) {
        case Control_write::Kind::Text:
            if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
            else if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
            else if (auto* group = qobject_cast<QGroupBox*>(control)) group->setTitle(text);
            else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
            break;
        case Control_write::Kind::Enabled:
            if (auto* edit = qobject_cast<QLineEdit*>(control)) Set_field(edit, write.on);
            break;
        case Control_write::Kind::Warning:
            Set_panel_colour(control, write.on ? colours::clRed : colours::clBtnFace);
            break;
        }
    }
    TabSheet1->Fit_captions();
    if (display.message.empty()) return;
    messages.Show_message(display.message);
    for (const std::string& control : display.undo) Undo(control);
    if (!display.undo.empty()) Focus_box(display.undo.front());
}

void TForm1::Undo(const std::string& control)
{
    if (auto* edit = findChild<QLineEdit*>(QString::fromStdString(control))) edit->undo();
}

void TForm1::Button2Click() { Show_display(Update_rho); }
void TForm1::RadioGroup2Click() { Show_display(::RadioGroup2_click); }
void TForm1::Edit1Exit() { Show_display(Update_rho); }
void TForm1::Edit2Exit() { Show_display(Edit2_exit); }
void TForm1::Edit3Exit() { Show_display(Edit3_exit); }
void TForm1::Edit4Exit() { Show_display(Edit4_exit); }
void TForm1::Edit7Exit() { Show_display(Edit7_exit); }
void TForm1::Edit9Exit() { Show_display(Edit9_exit); }
void TForm1::Edit10Exit() { Show_display(Edit10_exit); }
void TForm1::CheckBox1Click() { Show_display(::CheckBox1_click); }
void TForm1::CheckBox2Click() { Show_display(::CheckBox2_click); }
void TForm1::RadioButton1Click() { Show_display(::RadioButton1_click); }
void TForm1::RadioButton2Click() { Show_display(::RadioButton2_click); }
void TForm1::RadioButton3Click() { Show_display(::RadioButton3_click); }

void TForm1::Button1Click()
{
    // Clicks and keys that arrive while the click runs are dropped, not
    // carried out once it is over; Escape asks to stop.
    Input_lock lock(*this, [this] { emit Stop_requested(); });
    // The page tabs stay live: a student may look at the settings or the
    // charts while the run draws.
    lock.Let_through(PageControl1->tabBar());
    Clear_stop_request();
    // The run holds the window's thread: its stop polls let the queued events
    // through a few times a second, so that Escape reaches the lock.
    QElapsedTimer since_events;
    since_events.start();
    const std::function<void()> take_events = [this, &since_events] {
        if (since_events.elapsed() < events_ms) return;
        QCoreApplication::processEvents();
        since_events.restart();
    };
    const Stop_poll_scope polls(take_events);
    Guarded([this] {
        Reset_charts();
        Button1->setEnabled(false);
        if (TabSheet3->CheckBox3->isChecked())
            Batch_start();
        else
            Single_run();
    });
    // A run that drew less than the one before leaves part of the charts'
    // kept memory untaken.
    view->Release_spare_memory();
    // However the click ended: a run may have written the table before failing.
    grid->Refresh();
    Button1->setEnabled(true);
    ProgressBar1->setValue(0);
    lock.Discard_pending();
}

void TForm1::Reset_charts()
{
    TabSheet2->Chart1->setEnabled(true);
    TabSheet2->Chart3->setEnabled(true);
    view->Clear();
}

void TForm1::Single_run()
{
    Q_params params{};
    const double before_warmup = TabSheet2->Warmup_shown();
    const Check_result check = Read_single_run(Read_settings(), params);
    if (!check.ok) {
        messages.Show_message(check.message);
        for (const std::string& control : check.undo) Undo(control);
        if (!check.focus.empty()) Focus_box(check.focus);
        return;
    }
    ProgressBar1->setMinimum(0);
    ProgressBar1->setMaximum(Truncate_to_int(params.T));
    // The charts are drawn as the run goes: they are in front from its first event.
    TabSheet2->Show_warmup(params.warmup);
    PageControl1->setCurrentWidget(TabSheet2);
    // Unseen bars that make the server axis span 0.5 ... s + 0.5 from the start.
    view->Add_bar(1.0, 1.0000001, 0.5, "", placeholder_colour);
    view->Add_bar(1.0, 1.0000001, params.s + 0.5, "", placeholder_colour);

    const auto model = std::make_unique<Q_base>(params, table, messages, view.get());
    const Result_table before = table;  // a stopped run may have written it already
    try {
        model->Run(true);
        // Escape pressed as the run ended (its last events, the table, the
        // last picture) still stops it: it works to the very end.
        QCoreApplication::processEvents();
        if (::Stop_requested()) throw Run_stopped();
    } catch (const Run_stopped&) {
        // The table stays the last finished run's; charts of a run that did
        // not finish would stand beside it, so they go, as after a refusal.
        table = before;
        TabSheet2->Show_warmup(before_warmup);
        Reset_charts();
        messages.Show_message(tr("シミュレーションを中断しました。結果の表は変わっていません。").toStdString());
        return;
    }
    view->Set_running_average_marks(model->measures.theory.L, params.warmup);
    // Nobody admitted: the message said so, and no value of an earlier run
    // may stand beside these charts. The names stay.
    if (!model->measures.measured)
        for (int row = 0; row < table.Row_count(); ++row)
            for (int column = 1; column < Result_table::columns; ++column) table.Set_cell(column, row, std::string());
    // A run that measured nothing has no theory to colour.
    if (model->measures.measured) grid->Set_theory_methods(model->measures.theory_methods, params.s);
}

void TForm1::Batch_start()
{
    // Its messages are already shown when it returns, whatever the outcome.
    // Whatever it summarised is on the analysis page, brought to the front,
    // once it has begun: the student sees at once that it is over and what it found.
    Summary_collector summaries;
    grid->Set_theory_methods({}, 0);  // the batch's table holds no colours
    Remembering_sink told(messages);
    // A run of the batch that wrote the table was measured over the analysis
    // page's warm-up: the line under the table says so, however the batch ended.
    const Result_table before = table;
    const auto show_warmup = [&] {
        if (summaries.started && !Same_cells(before, table)) TabSheet2->Show_warmup(summaries.settings.warmup);
    };
    try {
        // A refused analysis field gets the focus, as a refused settings field does.
        if (::Batch_start(Read_settings(), table, told, *batch_progress, {}, &summaries) == Batch_outcome::refused) {
            const std::string box = Analysis_refusal_box(told.last);
            if (!box.empty()) Focus_box(box);
        } else {
            // Escape pressed as the batch ended (its last run, the file being
            // closed) still stops it, as the batch itself answers a stop it
            // sees at its end: it works to the very end.
            QCoreApplication::processEvents();
            if (::Stop_requested()) {
                int written = 0;
                for (const Combination_summary& combination : summaries.combinations) written += combination.trials;
                throw Run_stopped(written);
            }
        }
    } catch (const Run_stopped& stopped) {
        show_warmup();
        messages.Show_message(
            tr("バッチ処理を中断しました。%1 回の試行を結果ファイルに書きました。").arg(stopped.runs_made).toStdString());
    } catch (const Fatal_error& error) {
        show_warmup();
        // No experiment could be made: said, and the window goes on.
        if (std::string(error.what()) != tmyexp_memory_error_text) throw;
        messages.Show_message(error.what());
    } catch (...) {
        show_warmup();
        throw;
    }
    show_warmup();
    if (!summaries.started) return;
    // Nothing swept: the page draws each trial, as the result file holds it.
    std::vector<Run_measures> trials;
    if (summaries.combinations.size() == 1)
        trials = Trials_written(settings_read.Edit36.empty() ? "Tavrel_data.txt" : settings_read.Edit36);
    TabSheet4->Show_summaries(std::move(summaries.combinations), summaries.settings.precision.has_value(),
                              summaries.settings.confidence, std::move(trials));
    PageControl1->setCurrentWidget(TabSheet4);
}

void TForm1::ShowAll1Click() { view->Show_all(*TabSheet2->Chart1); }
void TForm1::ShowAll2Click() { view->Show_all(*TabSheet2->Chart3); }

void TForm1::N1Click() { Copy_chart(*TabSheet2->Chart1); }
void TForm1::SaveasBitmap1Click() { Save_chart(*TabSheet2->Chart1); }
void TForm1::N2Click() { Copy_chart(*TabSheet2->Chart3); }
void TForm1::SaveasBitmap2Click() { Save_chart(*TabSheet2->Chart3); }

void TForm1::Copy_chart(QCustomPlot& chart)
{
    QGuiApplication::clipboard()->setPixmap(chart.toPixmap());
}

void TForm1::Save_chart(QCustomPlot& chart)
{
    QString name = choose_file(this, tr("BMPファイル(*.bmp)"));
    if (name.isEmpty()) return;
    if (!name.endsWith(".bmp", Qt::CaseInsensitive)) name += ".bmp";
    // Shown through Window_text, like the core's errors.
    if (!chart.saveBmp(name)) throw Error("ファイルに書き込めません: " + name.toStdString());
}

void TForm1::CopytoClipboad2Click()
{
    // The selected rectangle, or the current cell alone; never the name column.
    const QTableView& cells = *TabSheet2->StringGrid1;
    const QRect selected = Selected_rectangle(*cells.selectionModel(), 1);
    int left = selected.left(), top = selected.top(), right = selected.right(), bottom = selected.bottom();
    if (selected.isNull()) {
        const QModelIndex current = cells.currentIndex();
        left = right = current.isValid() && current.column() >= 1 ? current.column() : 1;
        top = bottom = current.isValid() ? current.row() : 0;
    }
    // Model row i is table row i + 1, below the heading row.
    QGuiApplication::clipboard()->setText(Cells_text(table, left, top + 1, right, bottom + 1));
}
