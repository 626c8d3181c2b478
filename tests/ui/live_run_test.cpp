// A single run as a student sees it: the results page in front while it draws,
// the page tabs and Escape live to its very end, and what a stopped or empty
// run leaves on the page.
#include "gantt_series.h"
#include "random/random.h"
#include "recording_sink.h"
#include "main_window.h"
#include "step_series.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

template <class Control> Control* Find(const QWidget& form, const QString& name)
{
    auto* control = form.findChild<Control*>(name);
    if (!control) qFatal("no control %s", qPrintable(name));
    return control;
}

void Post_escape(QWidget& form)
{
    QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

const std::string stopped_text = "シミュレーションを中断しました。結果の表は変わっていません。";

}  // namespace

class Live_run_test : public QObject {
    Q_OBJECT

private slots:
    // Input is let through at every stop poll, so what a run does between its
    // events is seen without waiting on the clock.
    void The_results_page_is_in_front_and_the_tabs_answer_during_a_run()
    {
        Recording_sink messages;
        TForm1 form(messages);
        form.Set_events_interval(0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* pages = Find<QTabWidget>(form, "PageControl1");
        auto* allow = Find<QCheckBox>(form, "CheckBox1");
        Find<QLineEdit>(form, "Edit6")->setText("100000");
        QWidget* in_front = nullptr;
        int page_after_click = -1;
        bool ran = false;
        QTimer::singleShot(0, &form, [&] {
            ran = true;
            in_front = pages->currentWidget();
            QTabBar* tabs = pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
            page_after_click = pages->currentIndex();
            QTest::mouseClick(allow, Qt::LeftButton);  // any other control takes nothing
        });
        Rand_seed(1);
        Find<QPushButton>(form, "Button1")->click();
        QVERIFY(ran);
        QCOMPARE(in_front, Find<QWidget>(form, "TabSheet2"));
        QCOMPARE(page_after_click, 0);
        QVERIFY(!allow->isChecked());
        QVERIFY(messages.messages.empty());
    }

    // Escape queued before a run too short for any stop poll arrives in its
    // last phase, and still stops it: the table stays, the charts go.
    void Escape_stops_a_run_in_its_last_phase_and_the_charts_go()
    {
        Recording_sink messages;
        TForm1 form(messages);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* start = Find<QPushButton>(form, "Button1");
        Rand_seed(5);
        start->click();
        const std::string measured = form.Results().Cell(1, 1);
        QVERIFY(!measured.empty());

        Find<QLineEdit>(form, "Edit6")->setText("100");
        Post_escape(form);
        start->click();
        QCOMPARE(messages.messages, std::vector<std::string>{stopped_text});
        QCOMPARE(form.Results().Cell(1, 1), measured);
        QVERIFY(form.findChild<Step_series*>("Series1")->Empty());
        QCOMPARE(form.findChild<Gantt_series*>("Series102")->Bar_count(), 0);
    }

    void A_run_that_admits_nobody_empties_the_values()
    {
        Recording_sink messages;
        TForm1 form(messages);
        auto* start = Find<QPushButton>(form, "Button1");
        Rand_seed(1);
        start->click();
        const QAbstractItemModel& grid = *Find<QTableView>(form, "StringGrid1")->model();
        QStringList names;
        for (int row = 0; row < grid.rowCount(); ++row) names << grid.index(row, 0).data().toString();
        Find<QLineEdit>(form, "Edit2")->setText("0.000001");
        Find<QLineEdit>(form, "Edit6")->setText("1");
        start->click();
        QCOMPARE(messages.messages, std::vector<std::string>{"来客数=0です！！パラメータを変えてください。"});
        QCOMPARE(grid.rowCount(), names.size());
        for (int row = 0; row < grid.rowCount(); ++row) {
            QCOMPARE(grid.index(row, 0).data().toString(), names[row]);  // the names stay
            QVERIFY(grid.index(row, 1).data().toString().isEmpty());
            QVERIFY(grid.index(row, 2).data().toString().isEmpty());
        }
    }

    void A_warm_up_is_said_under_the_table()
    {
        Recording_sink messages;
        TForm1 form(messages);
        auto* line = Find<QLabel>(form, "Label37");
        Find<QLineEdit>(form, "Edit39")->setText("500");
        Rand_seed(1);
        Find<QPushButton>(form, "Button1")->click();
        QVERIFY(messages.messages.empty());
        QVERIFY(!line->isHidden());
        QCOMPARE(line->text(), QString("ウォームアップ W = 500：500 ≦ t ≦ T を集計"));
        QVERIFY(!line->geometry().intersects(Find<QTableView>(form, "StringGrid1")->geometry()));

        Find<QLineEdit>(form, "Edit39")->setText("0");
        Find<QPushButton>(form, "Button1")->click();
        QVERIFY(line->isHidden());
    }
};

QTEST_MAIN(Live_run_test)
#include "live_run_test.moc"
