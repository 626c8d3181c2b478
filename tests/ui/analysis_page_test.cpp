// The analysis page: what a batch leaves on it, the chart and table, saving, and reading result files.
#include "analysis_page.h"
#include "controls.h"
#include "random/random.h"
#include "recording_sink.h"
#include "analysis/replication_summary.h"
#include "analysis/summary_csv.h"
#include "main_window.h"
#include "batch/batch_experiment.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

class Null_progress : public Batch_progress {
public:
    void Set_maximum(int) override {}
    void Advance() override {}
};

class Analysis_page_test : public QObject {
    Q_OBJECT

private:
    template <class T> static T* Find(QObject& parent, const QString& name)
    {
        T* control = parent.findChild<T*>(name);
        if (!control) qFatal("no control %s", qPrintable(name));
        return control;
    }

    // A window set for a batch of M/M/1 lines: lambda 0.2, 0.5, 0.8 (and s
    // 1, 2 when two_rows), three trials of T = 300 each, seed 3.
    void Set_batch(TForm1& form, bool two_rows)
    {
        const auto set = [&](const char* name, const QString& text) { Find<QLineEdit>(form, name)->setText(text); };
        Find<QCheckBox>(form, "CheckBox3")->setChecked(true);
        set("Edit1", "1");
        set("Edit10", "1");
        set("Edit3", "1");
        set("Edit6", "300");
        set("Edit35", "3");
        set("Edit36", folder.filePath("result.txt"));
        Find<QCheckBox>(form, "CheckBox5")->setChecked(true);
        set("Edit14", "0.2");
        set("Edit15", "0.8");
        set("Edit16", "0.3");
        if (two_rows) {
            Find<QCheckBox>(form, "CheckBox10")->setChecked(true);
            set("Edit17", "1");
            set("Edit18", "2");
            set("Edit19", "1");
        }
        Rand_seed(3);
    }

    static int Graphs_named(QCustomPlot& chart, const QString& name)
    {
        int count = 0;
        for (int i = 0; i < chart.graphCount(); ++i) count += chart.graph(i)->name() == name;
        return count;
    }

    static int Error_bars(QCustomPlot& chart)
    {
        int count = 0;
        for (int i = 0; i < chart.plottableCount(); ++i) count += qobject_cast<QCPErrorBars*>(chart.plottable(i)) != nullptr;
        return count;
    }

    QTemporaryDir folder;

private slots:
    void The_fourth_page_follows_the_three_others()
    {
        Recording_sink messages;
        TForm1 form(messages);
        QTabWidget* pages = Find<QTabWidget>(form, "PageControl1");
        QCOMPARE(pages->count(), 4);
        QCOMPARE(pages->tabText(0), QString("設定"));
        QCOMPARE(pages->tabText(1), QString("結果"));
        QCOMPARE(pages->tabText(2), QString("実験"));
        QCOMPARE(pages->tabText(3), QString("分析"));
        for (const char* name : {"Edit37", "Edit38", "Edit39"})
            QCOMPARE(Find<QLineEdit>(form, name)->text(), QString::fromUtf8(Find_control(name)->default_text));
    }

    void A_batch_ends_on_its_chart_and_table()
    {
        Recording_sink messages;
        TForm1 form(messages);
        Set_batch(form, false);
        QTest::mouseClick(Find<QPushButton>(form, "Button1"), Qt::LeftButton);
        QVERIFY(messages.messages.empty());
        QVERIFY(messages.errors.empty());

        auto* page = Find<Analysis_page>(form, "TabSheet4");
        QCOMPARE(Find<QTabWidget>(form, "PageControl1")->currentWidget(), page);
        QCOMPARE(page->ComboBox1->currentText(), QString("L"));
        QCOMPARE(page->ComboBox2->currentText(), QString("λ"));
        QCustomPlot& chart = *page->Chart4;
        QCOMPARE(Graphs_named(chart, "平均"), 1);
        QCOMPARE(chart.graph(0)->dataCount(), 3);
        QCOMPARE(Error_bars(chart), 1);
        QCOMPARE(Graphs_named(chart, "理論値"), 1);  // M/M/1 has a theory for L
        // Unbounded line, one server: 13 measures for each of the 3 combinations.
        QCOMPARE(page->StringGrid2->model()->rowCount(), 39);
        const QAbstractItemModel& table = *page->StringGrid2->model();
        QCOMPARE(table.index(7, 10).data().toString(), QString("L"));
        QCOMPARE(table.index(7, 11).data().toString(), QString("3"));
        QVERIFY(!table.index(7, 14).data().toString().isEmpty());  // an interval with 3 trials

        // Theory only where the model has one: Lq_max has none.
        page->ComboBox1->setCurrentText("L_max");
        QCOMPARE(Graphs_named(chart, "理論値"), 0);
        QCOMPARE(Error_bars(chart), 1);
    }

    void Two_swept_rows_make_one_series_per_value_of_the_other()
    {
        Recording_sink messages;
        TForm1 form(messages);
        Set_batch(form, true);
        QTest::mouseClick(Find<QPushButton>(form, "Button1"), Qt::LeftButton);
        auto* page = Find<Analysis_page>(form, "TabSheet4");
        QVERIFY(page->ComboBox2->isEnabled());
        QCOMPARE(page->ComboBox2->count(), 2);
        QCustomPlot& chart = *page->Chart4;
        QCOMPARE(Graphs_named(chart, "s=1"), 1);
        QCOMPARE(Graphs_named(chart, "s=2"), 1);
        QCOMPARE(Error_bars(chart), 2);
        page->ComboBox2->setCurrentText("s");
        QCOMPARE(Graphs_named(chart, "λ=0.5"), 1);
        QCOMPARE(Error_bars(chart), 3);
        QCOMPARE(chart.legend->itemCount(), 4);  // three series and one entry for the theory
    }

    // The page's CSV is the file tavrel-sim --summary writes for the same batch.
    void Saved_csv_is_the_summary_file_and_charts_save()
    {
        Recording_sink messages;
        TForm1 form(messages);
        Set_batch(form, false);
        Find<QLineEdit>(form, "Edit38")->setText("0.5");
        const Form_texts texts = form.Read_form();
        QTest::mouseClick(Find<QPushButton>(form, "Button1"), Qt::LeftButton);
        auto* page = Find<Analysis_page>(form, "TabSheet4");
        QString next_name;
        page->Set_file_choosers([&](QWidget*, const QString&) { return next_name; }, nullptr);

        next_name = folder.filePath("summary");  // the suffix is added
        QTest::mouseClick(page->Button7, Qt::LeftButton);
        QFile saved(folder.filePath("summary.csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));

        Result_table table;
        Recording_sink core_messages;
        Null_progress progress;
        Summary_collector summaries;
        Rand_seed(3);
        Batch_start(texts, table, core_messages, progress, {}, &summaries);
        const std::string expected = Summary_csv(summaries.combinations, true);
        QCOMPARE(saved.readAll(), QByteArray::fromStdString(expected));
        QVERIFY(expected.find(",reached\n") != std::string::npos);

        next_name = folder.filePath("chart.png");
        QTest::mouseClick(page->Button5, Qt::LeftButton);
        next_name = folder.filePath("chart.pdf");
        QTest::mouseClick(page->Button6, Qt::LeftButton);
        QVERIFY(QFile(folder.filePath("chart.png")).size() > 0);
        QVERIFY(QFile(folder.filePath("chart.pdf")).size() > 0);
        next_name = folder.filePath("no/such/folder/summary.csv");
        QTest::mouseClick(page->Button7, Qt::LeftButton);
        QCOMPARE(messages.errors.size(), size_t(1));
    }

    void Copy_gives_tab_separated_cells()
    {
        Recording_sink messages;
        TForm1 form(messages);
        Set_batch(form, false);
        QTest::mouseClick(Find<QPushButton>(form, "Button1"), Qt::LeftButton);
        auto* page = Find<Analysis_page>(form, "TabSheet4");
        QTableView& grid = *page->StringGrid2;
        grid.selectionModel()->select(QItemSelection(grid.model()->index(7, 10), grid.model()->index(8, 12)),
                                      QItemSelectionModel::Select);
        QTest::mouseClick(page->Button8, Qt::LeftButton);
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 3);  // two rows, each ended by a line feed
        QVERIFY(lines[0].startsWith("L\t3\t"));
        QVERIFY(lines[1].startsWith("L_max\t3\t"));
        QVERIFY(lines[0].endsWith('\t'));

        grid.clearSelection();
        QTest::mouseClick(page->Button8, Qt::LeftButton);
        const QString all = QGuiApplication::clipboard()->text();
        QVERIFY(all.startsWith("組合せ\tr\tλ\t"));
        QCOMPARE(all.count('\n'), 40);  // the heading and 39 rows
    }

    void Opening_reads_a_result_file_or_names_the_faulty_line()
    {
        Recording_sink messages;
        Analysis_page page(messages);
        QString next_name;
        page.Set_file_choosers(nullptr, [&](QWidget*, const QString&) { return next_name; });
        next_name = QString(TAVREL_EXPECTED_DIR) + "/batch_sweeps.txt";
        QTest::mouseClick(page.Button4, Qt::LeftButton);
        QVERIFY(messages.messages.empty());
        QCOMPARE(page.Summaries().size(), size_t(4));
        QVERIFY(page.StringGrid2->model()->rowCount() > 0);
        const int rows = page.StringGrid2->model()->rowCount();

        QFile bad(folder.filePath("bad.txt"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("\r\n\r\ns=1\tN=5\t\r\n");
        bad.close();
        next_name = bad.fileName();
        QTest::mouseClick(page.Button4, Qt::LeftButton);
        QCOMPARE(messages.messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(messages.messages[0]), QString("結果ファイルの 3 行目: パラメータの行ではありません"));
        QCOMPARE(page.Summaries().size(), size_t(4));  // the page stays as it was
        QCOMPARE(page.StringGrid2->model()->rowCount(), rows);

        next_name = folder.filePath("missing.txt");
        QTest::mouseClick(page.Button4, Qt::LeftButton);
        QCOMPARE(messages.messages.size(), size_t(2));
        next_name.clear();  // cancelled
        QTest::mouseClick(page.Button4, Qt::LeftButton);
        QCOMPARE(messages.messages.size(), size_t(2));
    }

    void Warm_up_field_is_checked_before_a_single_run()
    {
        Recording_sink messages;
        TForm1 form(messages);
        Find<QLineEdit>(form, "Edit39")->setText("1000");  // T is 1000
        QTest::mouseClick(Find<QPushButton>(form, "Button1"), Qt::LeftButton);
        QCOMPARE(messages.messages, std::vector<std::string>{"0≦ウォームアップ<Tにしてください"});
        QCOMPARE(form.Results().Row_count(), Result_table::fresh_rows);
    }
};

QTEST_MAIN(Analysis_page_test)
#include "analysis_page_test.moc"
