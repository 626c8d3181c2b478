// The main window: settings, results, batch and analysis pages, the progress bar and START!.
#pragma once
#include "settings/form_texts.h"
#include "engine/result_table.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class Analysis_page;
class Batch_page;
class QCustomPlot;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class Result_table_model;
class Results_page;
struct Settings_display;
class Settings_page;
class Window_batch_progress;
class Window_sink;
class Window_view;

// Every control carries its name as objectName. Every handler runs guarded:
// an error that escapes it is shown in the error box and the window stays
// usable; no exception reaches Qt's event loop.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(Window_sink& messages, QWidget* parent = nullptr);
    ~TForm1() override;

    // Asks for the file a chart is saved to, showing the given filter; an empty
    // name means the user cancelled. A save dialog unless replaced (tests).
    using File_chooser = std::function<QString(QWidget* parent, const QString& filter)>;
    void Set_file_chooser(File_chooser chooser);

    // How often a run lets queued input through (Escape, the page tabs), at
    // most: 100 ms unless changed; 0 takes it at every stop poll (tests).
    void Set_events_interval(int ms);

    // The settings as the controls hold them now.
    Form_texts Read_form() const;
    // The results table the grid shows; each run writes it.
    const Result_table& Results() const { return table; }

    // The client area at start, and the smallest the window can be made.
    static constexpr QSize default_size{609, 495};

signals:
    // Escape was pressed while a run or a batch is computed. The window takes
    // no other input meanwhile; this is the one key that reaches it, as a
    // request to stop the run. Emitted only while events are processed during
    // the run (the run decides where it lets them through), never between runs.
    void Stop_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // START! and the settings page
    void Button1Click();
    void Button2Click();
    void RadioGroup2Click();
    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();
    void Edit4Exit();
    void Edit7Exit();
    void Edit9Exit();
    void Edit10Exit();
    void CheckBox1Click();
    void CheckBox2Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();

    // the results page's menus
    void N1Click();
    void SaveasBitmap1Click();
    void N2Click();
    void SaveasBitmap2Click();
    void CopytoClipboad2Click();
    // "Show All", and a double click on the chart: the whole run after a zoom.
    void ShowAll1Click();
    void ShowAll2Click();

    void Reset_charts();
    void Single_run();
    // The batch experiment, while CheckBox3 is checked.
    void Batch_start();

    template <class Step> void Guarded(Step step);
    // Runs one of the settings page's display steps and applies what it wrote,
    // also when it throws after writing part of it.
    void Show_display(void (*step)(const Form_texts&, Settings_display&));
    void Apply(const Settings_display& display);
    void Undo(const std::string& control);
    // The settings as the controls hold them, kept while the handler runs so
    // a text that did not convert can be traced to its box.
    const Form_texts& Read_settings();
    // After a message about a box: its page in front, the focus in it and its
    // text selected, so the student sees what to put right.
    void Focus_box(const std::string& name);
    void Copy_chart(QCustomPlot& chart);
    void Save_chart(QCustomPlot& chart);
    void Connect_handlers();
    void Set_tab_order();
    // Places the controls for the window's size: at the default size where
    // they always were; a larger window grows the page control, the charts
    // and the grid, and keeps the other pages centred.
    void Arrange();

    Window_sink& messages;
    Result_table table;  // lent to each run; the grid reads it
    Result_table_model* grid;
    Form_texts settings_read;  // what the running handler read

    QTabWidget* PageControl1;
    Settings_page* TabSheet1;
    Results_page* TabSheet2;
    Batch_page* TabSheet3;
    Analysis_page* TabSheet4;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QLabel* Label18;

    std::unique_ptr<Window_view> view;
    std::unique_ptr<Window_batch_progress> batch_progress;
    std::map<QObject*, void (TForm1::*)()> exit_handlers;  // run when focus leaves the field
    File_chooser choose_file;
    int handlers_running = 0;
    // How long input may wait during a run: Escape and the page tabs answer
    // well within 0.2 s, and the run loses nothing measurable to them.
    int events_ms = 100;  // a field left by a handler's own doing runs no handler
};
