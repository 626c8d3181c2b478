// The window shows and wires what the core computes: start state, the
// settings page's handlers, START!, and the export commands.
#include "controls.h"
#include "engine/q_base.h"
#include "gantt_series.h"
#include "engine/line_cap.h"
#include "look.h"
#include "radio_group.h"
#include "random/random.h"
#include "recording_sink.h"
#include "settings/settings_check.h"
#include "main_window.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

namespace {

using Texts = QList<QPair<QString, QString>>;  // control, text

template <class Control> Control* Find(const TForm1& form, const QString& name)
{
    auto* control = form.findChild<Control*>(name);
    if (!control) qFatal("no control %s", qPrintable(name));
    return control;
}

QString Caption(const TForm1& form, const QString& name)
{
    if (auto* label = form.findChild<QLabel*>(name)) return label->text();
    if (auto* group = form.findChild<QGroupBox*>(name)) return group->title();
    return Find<QLineEdit>(form, name)->text();
}

// Types over the whole text as the user would: one edit, which undo reverts.
void Type(const TForm1& form, const QString& name, const QString& text)
{
    QLineEdit* edit = Find<QLineEdit>(form, name);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void Choose_model(const TForm1& form, int model)
{
    Find<QRadioButton>(form, QString("RadioButton%1").arg(model))->setChecked(true);
}

void Start(const TForm1& form)
{
    Find<QPushButton>(form, "Button1")->click();
}

std::vector<std::string> Strings(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& text : list) result.push_back(text.toStdString());
    return result;
}

}  // namespace

class TForm1_test : public QObject {
    Q_OBJECT

private slots:
    void Start_state();
    void Every_control_holds_its_default_from_the_table();
    void Leaving_a_field_checks_it_data();
    void Leaving_a_field_checks_it();
    void Unit_switch_reads_the_same_digits_as_times();
    void Uniform_choice_writes_the_mean_data();
    void Uniform_choice_writes_the_mean();
    void Refresh_shows_the_uniform_service_rate_data();
    void Refresh_shows_the_uniform_service_rate();
    void Capacity_switches_Edit8();
    void Single_run_checks_in_order_data();
    void Single_run_checks_in_order();
    void Default_run_fills_the_grid_and_charts();
    void Error_box_leaves_the_window_usable_data();
    void Error_box_leaves_the_window_usable();
    void Allocation_failure_ends_only_the_click();
    void Line_past_its_cap_ends_only_the_click();
    void Copy_cells_as_text_data();
    void Copy_cells_as_text();
    void Save_chart_as_bmp_data();
    void Save_chart_as_bmp();
    void Chart_to_clipboard_and_unwritable_file();
};

void TForm1_test::Start_state()
{
    Recording_sink messages;
    TForm1 form(messages);
    QCOMPARE(form.windowTitle(), QString("Tavrel Ver 2.10"));
    auto* pages = Find<QTabWidget>(form, "PageControl1");
    QCOMPARE(pages->currentWidget()->objectName(), QString("TabSheet1"));
    QCOMPARE(pages->tabText(0), QString("設定"));
    QCOMPARE(pages->tabText(1), QString("結果"));
    QCOMPARE(pages->tabText(2), QString("実験"));

    for (const char* off : {"Edit4", "Edit7", "Edit8"}) {
        QVERIFY2(!Find<QLineEdit>(form, off)->isEnabled(), off);
        QCOMPARE(Field_colour(Find<QLineEdit>(form, off)), colours::clBtnFace);
    }
    for (const char* white : {"Edit9", "Edit10", "Edit2", "Edit3"}) {
        QVERIFY2(Find<QLineEdit>(form, white)->isEnabled(), white);
        QCOMPARE(Field_colour(Find<QLineEdit>(form, white)), colours::clWhite);
    }
    QVERIFY(Find<QRadioButton>(form, "RadioButton1")->isChecked());
    QVERIFY(Find<QCheckBox>(form, "CheckBox2")->isChecked());
    QVERIFY(!Find<QCheckBox>(form, "CheckBox1")->isChecked());
    QCOMPARE(Find<Radio_group>(form, "RadioGroup2")->ItemIndex(), 0);
    QCOMPARE(Panel_colour(Find<QWidget>(form, "Panel1")), colours::clBtnFace);

    // Typed captions, not computed ones: 1/0.15 would be 6.667, and k = 2 would be E2/s.
    const Texts captions{{"Label25", "指数到着、"}, {"Label5", "アーランサービス"}, {"Label16", "行列無限大"},
                         {"Label3", "M/"},         {"Label26", "M/s"},              {"Label17", "(∞)"},
                         {"Label7", "0.800"},      {"Label10", "1.250"},            {"Label11", "4.000"},
                         {"Label12", "6.666"},     {"Label13", "2.857"},            {"GroupBox1", "到着率λ"},
                         {"GroupBox3", "サービス率μ"}, {"Label1", "窓口数　   s "},    {"Label4", "終了時刻　T"}};
    for (const auto& [name, caption] : captions) QCOMPARE(Caption(form, name), caption);

    auto* progress = Find<QProgressBar>(form, "ProgressBar1");
    QCOMPARE(progress->value(), 0);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(Find<QPushButton>(form, "Button1")->text(), QString("START!"));
    QVERIFY(Find<QPushButton>(form, "Button1")->isEnabled());
    // The charts take no mouse input (no zoom, no menu) until the first run.
    QVERIFY(!Find<QCustomPlot>(form, "Chart1")->isEnabled());
    QVERIFY(!Find<QCustomPlot>(form, "Chart3")->isEnabled());
    QVERIFY(Find<QTableView>(form, "StringGrid1")->isEnabled());
    QCOMPARE(Find<QCheckBox>(form, "CheckBox3")->text(), QString("バッチ処理を行う"));
    QVERIFY(Find<QCheckBox>(form, "CheckBox3")->isEnabled());
    QVERIFY(!Find<QCheckBox>(form, "CheckBox3")->isChecked());
}

void TForm1_test::Every_control_holds_its_default_from_the_table()
{
    Recording_sink messages;
    TForm1 form(messages);
    int found = 0;
    for (const Control_row& row : controls) {
        QWidget* control = form.findChild<QWidget*>(row.name);
        if (!control) continue;  // the batch page's sweep rows come with the batch
        ++found;
        const QString expected = QString::fromUtf8(row.default_text);
        if (row.text) QCOMPARE(qobject_cast<QLineEdit*>(control)->text(), expected);
        if (row.checked) QCOMPARE(qobject_cast<QAbstractButton*>(control)->isChecked(), expected == "1");
        if (row.index) QCOMPARE(qobject_cast<Radio_group*>(control)->ItemIndex(), expected.toInt());
    }
    QVERIFY(found >= 16);  // the whole settings page and CheckBox3
}

void TForm1_test::Leaving_a_field_checks_it_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("uniform");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Texts>("after");

    const QString bounds = "0<(Min.)<(Max.) にしてください！";
    QTest::newRow("lambda 0 is undone, nothing else changes")
        << "Edit2" << "0" << false << "0<λにしてください！"
        << Texts{{"Edit2", "0.80"}, {"Label10", "1.250"}, {"Label7", "0.800"}};
    QTest::newRow("lambda 0.4 shows its reciprocal and rho")
        << "Edit2" << "0.4" << false << "" << Texts{{"Label10", "2.500"}, {"Label7", "0.400"}};
    QTest::newRow("mu 0 is undone") << "Edit3" << "0" << false << "0<μにしてください！" << Texts{{"Edit3", "0.25"}};
    QTest::newRow("mu 0.2 turns rho to 1.000")
        << "Edit3" << "0.2" << false << "" << Texts{{"Label11", "5.000"}, {"Label7", "1.000"}};
    QTest::newRow("r 0 is undone, labels stay")
        << "Edit9" << "0" << false << "r≧1にしてください" << Texts{{"Edit9", "1"}, {"Label3", "M/"}};
    QTest::newRow("r 3 is named with the letter")
        << "Edit9" << "3" << false << "" << Texts{{"Label3", "Er/"}, {"Label25", "アーラン到着、"}};
    QTest::newRow("k 0 is undone") << "Edit10" << "0" << false << "k≧1にしてください" << Texts{{"Edit10", "2"}};
    QTest::newRow("k 1 names exponential service")
        << "Edit10" << "1" << false << "" << Texts{{"Label5", "指数サービス"}, {"Label26", "M/s"}};
    QTest::newRow("s 0 is undone after the names were refreshed")
        << "Edit1" << "0" << false << "1≦sにしてください" << Texts{{"Edit1", "4"}, {"Label26", "E2/s"}, {"Label7", "0.800"}};
    QTest::newRow("s left unchanged still refreshes")
        << "Edit1" << "4" << false << "" << Texts{{"Label26", "E2/s"}, {"Label7", "0.800"}};
    QTest::newRow("Min equal to Max is undone")
        << "Edit4" << "0.35" << true << bounds << Texts{{"Edit4", "0.15"}, {"Label12", "6.666"}};
    QTest::newRow("Min 0.2 shows its reciprocal")
        << "Edit4" << "0.2" << true << "" << Texts{{"Label12", "5.000"}, {"Label26", "GI/s"}};
    QTest::newRow("Max below Min is undone") << "Edit7" << "0.1" << true << bounds << Texts{{"Edit7", "0.35"}};
    QTest::newRow("Max 0.45 shows its reciprocal") << "Edit7" << "0.45" << true << "" << Texts{{"Label13", "2.222"}};
}

void TForm1_test::Leaving_a_field_checks_it()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, uniform);
    QFETCH(QString, message);
    QFETCH(Texts, after);

    Recording_sink messages;
    TForm1 form(messages);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();  // under Xvfb no window manager does it
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (uniform) Choose_model(form, 2);
    QLineEdit* edit = Find<QLineEdit>(form, field);
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);
    Type(form, field, typed);
    Find<QLineEdit>(form, "Edit6")->setFocus();  // a field with no handler of its own

    QCOMPARE(messages.messages, message.isEmpty() ? std::vector<std::string>{} : Strings({message}));
    QVERIFY(messages.errors.empty());
    for (const auto& [name, text] : after) QCOMPARE(Caption(form, name), text);
}

void TForm1_test::Unit_switch_reads_the_same_digits_as_times()
{
    Recording_sink messages;
    TForm1 form(messages);
    Find<Radio_group>(form, "RadioGroup2")->Buttons()[1]->click();

    // 0.80 now is the mean gap (lambda 1.25) and 0.25 the mean service (mu 4): rho
    // 1.25 / 4 / 4; the reciprocal label beside the field stays.
    const Texts after{{"Edit2", "0.80"},          {"Label10", "1.250"}, {"Label7", "0.078"},
                      {"GroupBox1", "到着時間1/λ"}, {"GroupBox3", "サービス時間1/μ"},
                      {"Label2", "1/λ"},           {"Label24", "1/μ"}};
    for (const auto& [name, text] : after) QCOMPARE(Caption(form, name), text);
    QCOMPARE(Panel_colour(Find<QWidget>(form, "Panel1")), colours::clBtnFace);
    Find<QLineEdit>(form, "Edit3")->setText("4");
    Find<QPushButton>(form, "Button2")->click();
    QCOMPARE(Caption(form, "Label7"), QString("1.250"));
    QCOMPARE(Panel_colour(Find<QWidget>(form, "Panel1")), colours::clRed);
    QVERIFY(messages.messages.empty());

    // Allowing rho > 1 clears the red at once; unchecking leaves it until the next refresh.
    auto* allow = Find<QCheckBox>(form, "CheckBox1");
    allow->setChecked(true);
    QCOMPARE(Panel_colour(Find<QWidget>(form, "Panel1")), colours::clBtnFace);
    allow->setChecked(false);
    QCOMPARE(Panel_colour(Find<QWidget>(form, "Panel1")), colours::clBtnFace);
    Find<QPushButton>(form, "Button2")->click();
    QCOMPARE(Panel_colour(Find<QWidget>(form, "Panel1")), colours::clRed);

    Find<Radio_group>(form, "RadioGroup2")->Buttons()[0]->click();
    QCOMPARE(Caption(form, "GroupBox1"), QString("到着率λ"));
    QCOMPARE(Caption(form, "Label7"), QString("0.050"));  // 0.8 / 4 / 4
}

void TForm1_test::Uniform_choice_writes_the_mean_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("reciprocal");
    QTest::newRow("rates 0.15 and 0.35") << 0 << "0.15" << "0.35" << "0.250" << "4.000";
    QTest::newRow("times 2 and 6: the mean time in Edit3") << 1 << "2" << "6" << "3.000" << "0.333";
}

void TForm1_test::Uniform_choice_writes_the_mean()
{
    QFETCH(int, unit);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(QString, mean);
    QFETCH(QString, reciprocal);

    Recording_sink messages;
    TForm1 form(messages);
    if (unit == 1) Find<Radio_group>(form, "RadioGroup2")->Buttons()[1]->click();
    Find<QLineEdit>(form, "Edit4")->setText(min);
    Find<QLineEdit>(form, "Edit7")->setText(max);
    const QString rho_before = Caption(form, "Label7");
    Choose_model(form, 2);

    QCOMPARE(Caption(form, "Edit3"), mean);
    QCOMPARE(Caption(form, "Label11"), reciprocal);
    QCOMPARE(Caption(form, "Label5"), QString("一様サービス"));
    QCOMPARE(Caption(form, "Label26"), QString("GI/s"));
    QCOMPARE(Caption(form, "Label7"), rho_before);  // rho waits for the next refresh
    QVERIFY(!Find<QLineEdit>(form, "Edit3")->isEnabled());
    QVERIFY(!Find<QLineEdit>(form, "Edit10")->isEnabled());
    QVERIFY(Find<QLineEdit>(form, "Edit4")->isEnabled());
    QCOMPARE(Field_colour(Find<QLineEdit>(form, "Edit7")), colours::clWindow);
    QVERIFY(!Find<QRadioButton>(form, "RadioButton1")->isChecked());

    // Back to Erlang: Edit3 keeps the mean, now the Erlang model's mu.
    Choose_model(form, 1);
    QCOMPARE(Caption(form, "Edit3"), mean);
    QVERIFY(Find<QLineEdit>(form, "Edit3")->isEnabled());
    QVERIFY(!Find<QLineEdit>(form, "Edit4")->isEnabled());
    QCOMPARE(Caption(form, "Label26"), QString("Ek/s"));
    // Constant service: only mu stays on.
    Choose_model(form, 3);
    QVERIFY(Find<QLineEdit>(form, "Edit3")->isEnabled());
    QVERIFY(!Find<QLineEdit>(form, "Edit10")->isEnabled());
    QCOMPARE(Caption(form, "Label26"), QString("D/s"));
    QVERIFY(messages.messages.empty() && messages.errors.empty());
}

void TForm1_test::Refresh_shows_the_uniform_service_rate_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("lambda");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("mu_box");
    QTest::addColumn<QString>("reciprocal");
    QTest::addColumn<QString>("rho");
    QTest::addColumn<bool>("red");
    QTest::newRow("rates 0.15 and 0.35: mu 0.21") << 0 << "0.15" << "0.35" << "0.80" << "4" << "0.210" << "4.760" << "0.952" << false;
    QTest::newRow("times 2 and 4: mean time 3 in Edit3, mu 1/3 beside it")
        << 1 << "2" << "4" << "2" << "1" << "3.000" << "0.333" << "1.500" << true;
    QTest::newRow("rates 0.5 and 1.5 with lambda 0.9: overloaded under mu 0.75")
        << 0 << "0.5" << "1.5" << "0.9" << "1" << "0.750" << "1.330" << "1.200" << true;
}

void TForm1_test::Refresh_shows_the_uniform_service_rate()
{
    QFETCH(int, unit);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(QString, lambda);
    QFETCH(QString, s);
    QFETCH(QString, mu_box);
    QFETCH(QString, reciprocal);
    QFETCH(QString, rho);
    QFETCH(bool, red);

    Recording_sink messages;
    TForm1 form(messages);
    if (unit == 1) Find<Radio_group>(form, "RadioGroup2")->Buttons()[1]->click();
    Find<QLineEdit>(form, "Edit4")->setText(min);
    Find<QLineEdit>(form, "Edit7")->setText(max);
    Find<QLineEdit>(form, "Edit2")->setText(lambda);
    Find<QLineEdit>(form, "Edit1")->setText(s);
    Choose_model(form, 2);
    Find<QPushButton>(form, "Button2")->click();

    QCOMPARE(Caption(form, "Edit3"), mu_box);
    QCOMPARE(Caption(form, "Label11"), reciprocal);
    QCOMPARE(Caption(form, "Label7"), rho);
    QCOMPARE(Panel_colour(Find<QWidget>(form, "Panel1")), red ? colours::clRed : colours::clBtnFace);
    QVERIFY(messages.messages.empty() && messages.errors.empty());
}

void TForm1_test::Capacity_switches_Edit8()
{
    Recording_sink messages;
    TForm1 form(messages);
    auto* unbounded = Find<QCheckBox>(form, "CheckBox2");
    QLineEdit* capacity = Find<QLineEdit>(form, "Edit8");
    unbounded->setChecked(false);
    QVERIFY(capacity->isEnabled());
    QCOMPARE(Field_colour(capacity), colours::clWindow);
    QCOMPARE(capacity->text(), QString("20"));
    QCOMPARE(Caption(form, "Label16"), QString("有限行列"));
    QCOMPARE(Caption(form, "Label17"), QString("(N)"));
    unbounded->setChecked(true);
    QVERIFY(!capacity->isEnabled());
    QCOMPARE(Field_colour(capacity), colours::clBtnFace);
    QCOMPARE(capacity->text(), QString("20"));
    QCOMPARE(Caption(form, "Label17"), QString("(∞)"));
}

void TForm1_test::Single_run_checks_in_order_data()
{
    QTest::addColumn<Texts>("typed");
    QTest::addColumn<int>("model");    // the model button chosen after typing
    QTest::addColumn<bool>("bounded");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Texts>("after");  // what the fields hold once the message was shown

    QTest::newRow("r before k, and r reverted")
        << Texts{{"Edit9", "0"}, {"Edit10", "0"}} << 1 << false << "r≧1にしてください"
        << Texts{{"Edit9", "1"}, {"Edit10", "0"}};
    QTest::newRow("k checked although constant service leaves it off")
        << Texts{{"Edit10", "0"}} << 3 << false << "k≧1にしてください" << Texts{{"Edit10", "2"}};
    QTest::newRow("s reverted") << Texts{{"Edit1", "0"}} << 1 << false << "1≦sにしてください" << Texts{{"Edit1", "4"}};
    QTest::newRow("N below 1 stays as typed")
        << Texts{{"Edit8", "0"}} << 1 << true << "1≦Nにしてください" << Texts{{"Edit8", "0"}};
    QTest::newRow("Min equal to Max reverts Min and Max")
        << Texts{{"Edit4", "0.35"}} << 2 << false << "Min<Max にしてください" << Texts{{"Edit4", "0.15"}, {"Edit7", "0.35"}};
    QTest::newRow("rho above 1 stays as typed")
        << Texts{{"Edit1", "3"}} << 1 << false << "ρ<1にしてください" << Texts{{"Edit1", "3"}};
    QTest::newRow("T below 1") << Texts{{"Edit6", "0.5"}} << 1 << false << "1≦tにしてください" << Texts{{"Edit6", "0.5"}};
    // Typed but never left, so the box's own check did not see them: the run
    // refuses them first, and leaves them as typed.
    QTest::newRow("mu below 0 not left, before a bad r")
        << Texts{{"Edit3", "-0.25"}, {"Edit9", "0"}} << 1 << false << "0<μにしてください！" << Texts{{"Edit3", "-0.25"}, {"Edit9", "0"}};
    QTest::newRow("uniform Min. below 0 not left")
        << Texts{{"Edit4", "-1"}, {"Edit7", "3"}} << 2 << false << "0<(Min.)<(Max.) にしてください！" << Texts{{"Edit4", "-1"}};
}

void TForm1_test::Single_run_checks_in_order()
{
    QFETCH(Texts, typed);
    QFETCH(int, model);
    QFETCH(bool, bounded);
    QFETCH(QString, message);
    QFETCH(Texts, after);

    Recording_sink messages;
    TForm1 form(messages);
    if (bounded) Find<QCheckBox>(form, "CheckBox2")->setChecked(false);
    if (model == 2) Choose_model(form, 2);  // the bounds open for typing
    for (const auto& [name, text] : typed) Type(form, name, text);
    Choose_model(form, model);
    Start(form);

    QCOMPARE(messages.messages, Strings({message}));
    QVERIFY(messages.errors.empty());
    for (const auto& [name, text] : after) QCOMPARE(Caption(form, name), text);
    // The charts were reset before the checks; nothing else moved.
    QVERIFY(Find<QCustomPlot>(form, "Chart1")->isEnabled());
    QCOMPARE(form.findChild<QCPGraph*>("Series1")->dataCount(), 0);
    QCOMPARE(Find<QTabWidget>(form, "PageControl1")->currentIndex(), 0);
    QVERIFY(Find<QPushButton>(form, "Button1")->isEnabled());
    QCOMPARE(Find<QProgressBar>(form, "ProgressBar1")->maximum(), 100);
    QCOMPARE(Find<QProgressBar>(form, "ProgressBar1")->value(), 0);
}

void TForm1_test::Default_run_fills_the_grid_and_charts()
{
    Recording_sink messages;
    TForm1 form(messages);
    Rand_seed(2024);
    Start(form);
    QVERIFY(messages.messages.empty() && messages.errors.empty());

    // The same run through the core alone, drawing off, writes the same table.
    Q_params params{};
    QVERIFY(Read_single_run(form.Read_form(), params).ok);
    Result_table expected;
    Recording_sink core_messages;
    Rand_seed(2024);
    Q_base(params, expected, core_messages).Run(false);

    const int s = 4;
    QCOMPARE(form.Results().Row_count(), s + 17);
    QAbstractItemModel* grid = Find<QTableView>(form, "StringGrid1")->model();
    QCOMPARE(grid->rowCount(), s + 16);  // the heading row is the grid's fixed header
    QCOMPARE(grid->columnCount(), 3);
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(grid->headerData(column, Qt::Horizontal).toString().toStdString(), expected.Cell(column, 0));
        for (int row = 1; row < s + 17; ++row)
            QCOMPARE(grid->index(row - 1, column).data().toString().toStdString(), expected.Cell(column, row));
    }
    QCOMPARE(grid->headerData(1, Qt::Horizontal).toString(), QString("計測値"));
    QVERIFY(!(grid->flags(grid->index(0, 0)) & Qt::ItemIsSelectable));  // the name column is fixed
    QVERIFY(!(grid->flags(grid->index(0, 1)) & Qt::ItemIsEditable));

    QCOMPARE(Find<QTabWidget>(form, "PageControl1")->currentWidget()->objectName(), QString("TabSheet2"));
    QVERIFY(Find<QCustomPlot>(form, "Chart1")->isEnabled());
    QVERIFY(Find<QCustomPlot>(form, "Chart3")->isEnabled());
    QVERIFY(Find<QPushButton>(form, "Button1")->isEnabled());
    auto* progress = Find<QProgressBar>(form, "ProgressBar1");
    QCOMPARE(progress->value(), 0);
    QCOMPARE(progress->maximum(), 1000);

    // Two points per event on the step curve; each service one bar, plus the two placeholders.
    auto* line = form.findChild<QCPGraph*>("Series1");
    QVERIFY(line->dataCount() > 2 * 700);
    QCOMPARE(line->data()->at(0)->value, 0.0);
    auto* servers = form.findChild<Gantt_series*>("Series102");
    QVERIFY(servers->Bar_count() > 700 && servers->Bar_count() < line->dataCount());
    QCOMPARE(form.findChild<QCPBars*>("Series2")->dataCount(), 1);
    auto* chart3 = Find<QCustomPlot>(form, "Chart3");
    QCOMPARE(chart3->yAxis->range().lower, 0.5);
    QCOMPARE(chart3->yAxis->range().upper, s + 0.5);
    QCOMPARE(chart3->xAxis->range().lower, 0.0);
    QVERIFY(chart3->xAxis->range().upper >= 1000);
}

void TForm1_test::Error_box_leaves_the_window_usable_data()
{
    QTest::addColumn<Texts>("typed");
    QTest::addColumn<int>("unit");
    QTest::newRow("lambda is not a number") << Texts{{"Edit2", "abc"}} << 0;
    QTest::newRow("end time left empty") << Texts{{"Edit6", ""}} << 0;
    QTest::newRow("a time so short its rate overflows") << Texts{{"Edit3", "1e-320"}} << 1;
}

void TForm1_test::Error_box_leaves_the_window_usable()
{
    QFETCH(Texts, typed);
    QFETCH(int, unit);

    Recording_sink messages;
    TForm1 form(messages);
    if (unit == 1) Find<Radio_group>(form, "RadioGroup2")->Set_item_index(1);
    for (const auto& [name, text] : typed) Type(form, name, text);
    Start(form);

    QCOMPARE(messages.errors.size(), size_t(1));
    QVERIFY(messages.messages.empty());
    for (const auto& [name, text] : typed) QCOMPARE(Caption(form, name), text);  // nothing reverted
    QVERIFY(Find<QPushButton>(form, "Button1")->isEnabled());
    QCOMPARE(Find<QProgressBar>(form, "ProgressBar1")->value(), 0);

    // The window goes on: put the field right and the run completes.
    Find<Radio_group>(form, "RadioGroup2")->Set_item_index(0);
    for (const auto& [name, text] : typed) Find<QLineEdit>(form, name)->setText(QString::fromUtf8(Find_control(name.toStdString())->default_text));
    Start(form);
    QCOMPARE(messages.errors.size(), size_t(1));
    QCOMPARE(form.Results().Row_count(), 4 + 17);
}

void TForm1_test::Allocation_failure_ends_only_the_click()
{
    Recording_sink messages;
    TForm1 form(messages);
    Type(form, "Edit1", QString::number(max_servers + 1));
    Start(form);
    QCOMPARE(messages.messages, std::vector<std::string>{"Memory Allocation Error!!!!"});
    QVERIFY(Find<QPushButton>(form, "Button1")->isEnabled());
    QCOMPARE(Find<QProgressBar>(form, "ProgressBar1")->value(), 0);
}

void TForm1_test::Line_past_its_cap_ends_only_the_click()
{
    Set_line_cap_bytes(64 * 1024);  // about 8000 waiting customers
    Recording_sink messages;
    TForm1 form(messages);
    for (const auto& [name, text] : Texts{{"Edit1", "1"}, {"Edit2", "2"}, {"Edit3", "1"}, {"Edit6", "20000"}})
        Type(form, name, text);
    Find<QCheckBox>(form, "CheckBox1")->setChecked(true);  // allow the overload
    Start(form);
    QCOMPARE(messages.messages, std::vector<std::string>{"Memory Allocation Error!!!!"});
    QVERIFY(Find<QPushButton>(form, "Button1")->isEnabled());
    QCOMPARE(Find<QProgressBar>(form, "ProgressBar1")->value(), 0);

    // The window goes on: a line that fits runs to its end.
    Type(form, "Edit6", "2000");
    Start(form);
    Set_line_cap_bytes(0);
    QCOMPARE(messages.messages.size(), size_t(1));
    QCOMPARE(form.Results().Cell(1, 1), std::string("2000"));
}

void TForm1_test::Copy_cells_as_text_data()
{
    QTest::addColumn<bool>("run");
    QTest::addColumn<QRect>("cells");  // model columns and rows; empty: no range selected
    QTest::addColumn<QString>("text");
    QTest::newRow("values of rows 1 to 3") << true << QRect(QPoint(1, 0), QPoint(2, 2))
                                           << "1000\t\t\n%1\t\t\n0.8000\t\t\n";
    QTest::newRow("one cell: its text, a tab, a line feed") << true << QRect(QPoint(1, 0), QPoint(1, 0)) << "1000\t\n";
    QTest::newRow("an empty cell: a tab and a line feed") << true << QRect(QPoint(2, 0), QPoint(2, 0)) << "\t\n";
    QTest::newRow("before any run: the first cell") << false << QRect() << "\t\n";
}

void TForm1_test::Copy_cells_as_text()
{
    QFETCH(bool, run);
    QFETCH(QRect, cells);
    QFETCH(QString, text);

    Recording_sink messages;
    TForm1 form(messages);
    if (run) {
        Rand_seed(7);
        Start(form);
    }
    QTableView* grid = Find<QTableView>(form, "StringGrid1");
    if (!cells.isNull()) {
        const QItemSelection range(grid->model()->index(cells.top(), cells.left()),
                                   grid->model()->index(cells.bottom(), cells.right()));
        grid->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    }
    QApplication::clipboard()->clear();
    Find<QAction>(form, "CopytoClipboad2")->trigger();

    // Row 1 is the simulated time, row 2 the arrivals (this run's count), row 3 rho.
    if (text.contains("%1")) text = text.arg(QString::fromStdString(form.Results().Cell(1, 2)));
    QCOMPARE(QApplication::clipboard()->text(), text);
    QVERIFY(messages.errors.empty());
}

void TForm1_test::Save_chart_as_bmp_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("a bare name gets .bmp") << "SaveasBitmap1" << "chart" << "chart.bmp";
    QTest::newRow("a name ending in .bmp stays") << "SaveasBitmap2" << "chart.bmp" << "chart.bmp";
    QTest::newRow("any case of .bmp stays") << "SaveasBitmap1" << "CHART.BMP" << "CHART.BMP";
    QTest::newRow("another extension gets .bmp") << "SaveasBitmap2" << "chart.png" << "chart.png.bmp";
}

void TForm1_test::Save_chart_as_bmp()
{
    QFETCH(QString, menu);
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    QTemporaryDir folder;
    Recording_sink messages;
    TForm1 form(messages);
    Rand_seed(7);
    Start(form);
    QString filter;
    form.Set_file_chooser([&](QWidget*, const QString& offered) {
        filter = offered;
        return folder.filePath(chosen);
    });
    Find<QAction>(form, menu)->trigger();

    QCOMPARE(filter, QString("BMPファイル(*.bmp)"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    const QImage image(folder.filePath(written), "BMP");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), Find<QCustomPlot>(form, menu == "SaveasBitmap1" ? "Chart1" : "Chart3")->size());

    // Saving again replaces the file without a question; cancelling writes nothing.
    Find<QAction>(form, menu)->trigger();
    form.Set_file_chooser([](QWidget*, const QString&) { return QString(); });
    Find<QAction>(form, menu)->trigger();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(messages.messages.empty() && messages.errors.empty());
}

void TForm1_test::Chart_to_clipboard_and_unwritable_file()
{
    Recording_sink messages;
    TForm1 form(messages);
    Rand_seed(7);
    Start(form);
    QApplication::clipboard()->clear();
    Find<QAction>(form, "CopytoClipboad1")->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    QCOMPARE(copied.size(), Find<QCustomPlot>(form, "Chart3")->size());

    form.Set_file_chooser([](QWidget*, const QString&) { return QString("/no/such/folder/chart"); });
    Find<QAction>(form, "SaveasBitmap1")->trigger();
    QCOMPARE(messages.errors.size(), size_t(1));
    QVERIFY(messages.messages.empty());
}

QTEST_MAIN(TForm1_test)
#include "main_window_test.moc"
