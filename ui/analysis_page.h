// TabSheet4 "分析": a batch's replication summary as a chart against theory and as a table,
// the fields the next batch takes (confidence, precision, warm-up), saving, and reading an earlier result file.
#pragma once
#include "analysis/replication_summary.h"
#include "analysis/sweep_chart.h"
#include "engine/run_measures.h"

#include <QSize>

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Summary_table_model;
class Window_sink;

class Analysis_page : public QWidget {
    Q_OBJECT
public:
    explicit Analysis_page(Window_sink& messages, QWidget* parent = nullptr);

    // Asks for a file name to save to or to open, showing the given filter;
    // empty when the user cancelled. Dialogs unless replaced (tests).
    using File_chooser = std::function<QString(QWidget* parent, const QString& filter)>;
    void Set_file_choosers(File_chooser save, File_chooser open);

    // Shows these summaries; reached: the batch had a precision; their
    // intervals are at this confidence. trials: each trial's measures when
    // nothing was swept (one combination), drawn trial by trial. The
    // selectors keep their choice where the new summary still has it.
    void Show_summaries(std::vector<Combination_summary> summaries, bool reached, double confidence = 0.95,
                        std::vector<Run_measures> trials = {});
    const std::vector<Combination_summary>& Summaries() const { return summaries; }

    // Places the controls for a window grown by this much over its default
    // size: the chart takes the growth, the table and the fields keep their
    // height and follow it.
    void Arrange(QSize growth);

    // What a saved chart carries as its title: the model, the measure against
    // the x axis, the confidence and the trials.
    QString Chart_title() const;

    // The size of a saved chart: PNG in pixels (drawn at twice the scale of
    // the screen), PDF in points (landscape A4).
    static constexpr QSize png_size{1600, 900};
    static constexpr QSize pdf_size{842, 595};

    // "開く...": reads the result file at path and shows its summary at the
    // confidence of Edit37. A file that is not a result file (or a confidence
    // refused) gets a message, and the page stays as it was.
    void Open_file(const QString& path);

    QLabel *Label32, *Label33, *Label34, *Label35, *Label36;
    QComboBox* ComboBox1;  // the measure on the chart
    QComboBox* ComboBox2;  // the swept parameter on the x axis
    QCheckBox* CheckBox13;  // the table shows every measure, not only the chosen one
    QLineEdit *Edit37, *Edit38, *Edit39;  // confidence, precision, warm-up
    QCheckBox* CheckBox12;                // extended theory: the theory column and line for every queue
    QCustomPlot* Chart4;
    QTableView* StringGrid2;
    QPushButton *Button4, *Button5, *Button6, *Button7, *Button8;  // open, PNG, PDF, CSV, copy

private:
    void Redraw();
    void Draw_sweep(const std::string& measure, Sweep_parameter x);
    void Draw_trials(const std::string& measure);
    void Fit_legend(int chart_height);
    void Save_chart(bool pdf);
    void Show_table();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    QString Save_name(const QString& filter, const QString& suffix);
    template <class Step> void Guarded(Step step);

    Window_sink& messages;
    File_chooser choose_save;
    File_chooser choose_open;
    std::vector<Combination_summary> summaries;
    std::vector<Run_measures> trials;
    bool reached = false;
    double confidence = 0.95;
    Summary_table_model* model;
};
