// The batch page's handlers, and START! taking the batch branch.
#include "batch_page.h"
#include "controls.h"
#include "look.h"
#include "radio_group.h"
#include "recording_sink.h"
#include "main_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the batch page through its real widgets, found by object name, and checks enabled state,
// colours and text after clicks. Nearly every case starts from a fresh page in which the batch
// switch, CheckBox3, is off; it has to be clicked first, because the rows, the service group and
// the file button stay disabled until then. The row tables below tie each check box to its three
// edits, so a case can say which boxes should react and which should not. The last case builds a
// whole main window instead and runs a batch to a file.
const QStringList row_checks{"CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7",
                             "CheckBox8", "CheckBox9", "CheckBox10", "CheckBox11"};

// The From, To and Step boxes of each row's check box.
QStringList Row_edits(const QString& check)
{
    // The numbering does not follow the check boxes: CheckBox10 maps to 17, giving Edit17, Edit18
    // and Edit19, while CheckBox6 starts at 23.
    static const QMap<QString, int> first{{"CheckBox4", 11}, {"CheckBox5", 14}, {"CheckBox10", 17},
                                          {"CheckBox11", 20}, {"CheckBox6", 23}, {"CheckBox7", 26},
                                          {"CheckBox8", 29}, {"CheckBox9", 32}};
    // A name outside the map yields 0 and so Edit0 to Edit2, which would stop the run in Find if
    // the page has no such controls.
    const int n = first.value(check);
    return {QString("Edit%1").arg(n), QString("Edit%1").arg(n + 1), QString("Edit%1").arg(n + 2)};
}

// Edit11 to Edit34 are 24 boxes, three for each of the eight rows. Edit35 and Edit36 follow the
// batch switch rather than a row, so callers add them where needed.
QStringList All_row_edits()
{
    QStringList edits;
    for (int n = 11; n <= 34; ++n) edits << QString("Edit%1").arg(n);
    return edits;
}

}  // namespace

// Qt Test calls each private slot as a case, and a slot ending in _data supplies the rows for the
// case of the same name. The helpers above the slots are not run as cases because they are
// ordinary private methods.
class Batch_page_test : public QObject {
    Q_OBJECT

private:
    template <class T> T* Find(const QString& name) const
    {
        T* control = page->findChild<T*>(name);
        // qFatal ends the whole test program, so a renamed control shows up by name instead of as
        // a null pointer dereference in some later line.
        if (!control) qFatal("no control %s", qPrintable(name));
        return control;
    }
    QCheckBox* Check(const QString& name) const { return Find<QCheckBox>(name); }
    QLineEdit* Edit(const QString& name) const { return Find<QLineEdit>(name); }
    Radio_group* Group() const { return Find<Radio_group>("RadioGroup1"); }

    // Enabled, window background, window text.
    void Verify_active(QLineEdit* edit) const
    {
        // A failed QVERIFY2 or QCOMPARE returns from this helper only. The failure is recorded,
        // but the calling case carries on with its next statement.
        QVERIFY2(edit->isEnabled(), qPrintable(edit->objectName()));
        QCOMPARE(Field_colour(edit), colours::clWindow);
        QCOMPARE(Batch_page::Text_colour(edit), colours::clWindowText);
    }
    // Disabled, button-face background, inactive-caption text.
    void Verify_greyed(QLineEdit* edit) const
    {
        QVERIFY2(!edit->isEnabled(), qPrintable(edit->objectName()));
        QCOMPARE(Field_colour(edit), colours::clBtnFace);
        QCOMPARE(Batch_page::Text_colour(edit), colours::clInactiveCaption);
    }

    // Rebuilt by init() before every case and every data row, so no clicked state carries over
    // from one to the next.
    std::unique_ptr<Batch_page> page;

private slots:
    void init() { page = std::make_unique<Batch_page>(); }
    void cleanup() { page.reset(); }

    void Everything_but_the_switch_starts_greyed()
    {
        QVERIFY(Check("CheckBox3")->isEnabled());
        QVERIFY(!Check("CheckBox3")->isChecked());
        for (const QString& name : row_checks) {
            QVERIFY2(!Check(name)->isEnabled() && !Check(name)->isChecked(), qPrintable(name));
            QCOMPARE(Batch_page::Text_colour(Check(name)), colours::clInactiveCaption);
        }
        for (const QString& name : All_row_edits() + QStringList{"Edit35", "Edit36"}) {
            Verify_greyed(Edit(name));
            // The expected text comes from the control table's default_text, so changing a default
            // there needs no change here.
            QCOMPARE(Edit(name)->text(), QString::fromUtf8(Find_control(name.toUtf8().constData())->default_text));
        }
        QVERIFY(!Group()->isEnabled());
        QCOMPARE(Group()->ItemIndex(), 0);
        QVERIFY(!Find<QPushButton>("Button3")->isEnabled());
        // At start the button has clInactiveCaptionText, whereas switching the batch off again
        // leaves clInactiveCaption. The two expectations differ on purpose of this check, so don't
        // merge them.
        QCOMPARE(Batch_page::Text_colour(Find<QPushButton>("Button3")), colours::clInactiveCaptionText);
        for (const char* label : {"Label27", "Label28", "Label29", "Label30", "Label31"})
            QCOMPARE(Batch_page::Text_colour(Find<QLabel>(label)), colours::clInactiveCaption);
    }

    void Switching_on_enables_all_but_min_and_max_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("Erlang shown") << 0;
        // The group is not asked: uniform left from an earlier batch still gives k and mu.
        QTest::newRow("uniform left from an earlier batch") << 1;
    }
    void Switching_on_enables_all_but_min_and_max()
    {
        QFETCH(int, model);
        // Set through the group's own method because the group is still disabled here and a click
        // on one of its buttons would do nothing.
        Group()->Set_item_index(model);
        Check("CheckBox3")->click();
        for (const QString& name : row_checks) {
            // These two rows stay disabled in both data rows, even with uniform selected, since
            // turning the switch on does not consult the group.
            const bool service_bound = name == "CheckBox8" || name == "CheckBox9";
            QCOMPARE(Check(name)->isEnabled(), !service_bound);
            // Text colour follows the batch switch and not the enabled state: CheckBox8 and
            // CheckBox9 are expected in clWindowText although they are disabled.
            QCOMPARE(Batch_page::Text_colour(Check(name)), colours::clWindowText);
        }
        QVERIFY(Group()->isEnabled());
        QCOMPARE(Batch_page::Text_colour(Group()), colours::clWindowText);
        QVERIFY(Find<QPushButton>("Button3")->isEnabled());
        QCOMPARE(Batch_page::Text_colour(Find<QPushButton>("Button3")), colours::clWindowText);
        Verify_active(Edit("Edit35"));
        Verify_active(Edit("Edit36"));
        for (const QString& name : All_row_edits()) Verify_greyed(Edit(name));  // until their row is checked
        for (const char* label : {"Label27", "Label28", "Label29", "Label30", "Label31"})
            QCOMPARE(Batch_page::Text_colour(Find<QLabel>(label)), colours::clWindowText);
    }

    void A_row_switches_its_three_boxes_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("model");  // the service model that lets the row be clicked
        // CheckBox8 and CheckBox9 can be clicked only under the uniform model, index 1; the other
        // six rows use Erlang, index 0.
        for (const QString& name : row_checks)
            QTest::newRow(qPrintable(name)) << name << (name == "CheckBox8" || name == "CheckBox9" ? 1 : 0);
    }
    void A_row_switches_its_three_boxes()
    {
        QFETCH(QString, check);
        QFETCH(int, model);
        Check("CheckBox3")->click();
        // This has to come after the switch, which enables the group, and before the row is
        // clicked, since click() on a disabled check box has no effect.
        Group()->Buttons()[model]->click();
        const QStringList mine = Row_edits(check);
        // setText works on a disabled box, so the middle box can be filled before its row is on.
        // The value must survive both switching on and switching off.
        Edit(mine[1])->setText("7.5");

        Check(check)->click();
        for (const QString& name : mine) Verify_active(Edit(name));
        for (const QString& name : All_row_edits())
            if (!mine.contains(name)) Verify_greyed(Edit(name));

        Check(check)->click();
        for (const QString& name : mine) Verify_greyed(Edit(name));
        QCOMPARE(Edit(mine[1])->text(), QString("7.5"));
    }

    void Switching_off_unchecks_and_greys_every_row()
    {
        Check("CheckBox3")->click();
        Check("CheckBox5")->click();
        Check("CheckBox10")->click();
        // Edit15 is the middle box of CheckBox5's row, 14 to 16, which is active at this point.
        Edit("Edit15")->setText("0.9");
        Group()->Buttons()[2]->click();

        // The second click turns the switch off. Rows are unchecked and greyed, but the typed 0.9
        // and the chosen model, index 2, must be kept.
        Check("CheckBox3")->click();
        for (const QString& name : row_checks) {
            QVERIFY2(!Check(name)->isChecked() && !Check(name)->isEnabled(), qPrintable(name));
            QCOMPARE(Batch_page::Text_colour(Check(name)), colours::clInactiveCaption);
        }
        for (const QString& name : All_row_edits() + QStringList{"Edit35", "Edit36"}) Verify_greyed(Edit(name));
        QVERIFY(!Group()->isEnabled());
        QCOMPARE(Batch_page::Text_colour(Group()), colours::clInactiveCaption);
        QCOMPARE(Batch_page::Text_colour(Find<QPushButton>("Button3")), colours::clInactiveCaption);
        QCOMPARE(Edit("Edit15")->text(), QString("0.9"));
        QCOMPARE(Group()->ItemIndex(), 2);

        // On again: the rows come back unchecked, their boxes greyed.
        Check("CheckBox3")->click();
        QVERIFY(Check("CheckBox5")->isEnabled() && !Check("CheckBox5")->isChecked());
        Verify_greyed(Edit("Edit14"));
    }

    void The_service_model_sets_its_rows_data()
    {
        QTest::addColumn<int>("model");
        // In the case below, k stands for CheckBox6, mu for CheckBox7, and min_max for both
        // CheckBox8 and CheckBox9.
        QTest::addColumn<bool>("k");
        QTest::addColumn<bool>("mu");
        QTest::addColumn<bool>("min_max");
        QTest::newRow("Erlang: k and mu") << 0 << true << true << false;
        QTest::newRow("uniform: Min. and Max.") << 1 << false << false << true;
        QTest::newRow("constant: mu") << 2 << false << true << false;
    }
    void The_service_model_sets_its_rows()
    {
        QFETCH(int, model);
        QFETCH(bool, k);
        QFETCH(bool, mu);
        QFETCH(bool, min_max);
        Check("CheckBox3")->click();
        // Works because a new page has index 0, Erlang, which leaves CheckBox6 enabled. After a
        // move to another model the click would be ignored.
        Check("CheckBox6")->click();  // the k row on before the switch
        // Index 0 is already selected, so the Erlang row goes to 1 first and then back to 0. That
        // way the last click changes the selection in all three data rows.
        Group()->Buttons()[model == 0 ? 1 : 0]->click();
        Group()->Buttons()[model]->click();
        QCOMPARE(Check("CheckBox6")->isEnabled(), k);
        QCOMPARE(Check("CheckBox7")->isEnabled(), mu);
        QCOMPARE(Check("CheckBox8")->isEnabled(), min_max);
        QCOMPARE(Check("CheckBox9")->isEnabled(), min_max);
        // A row that loses its check box stays checked, its boxes as they were.
        QVERIFY(Check("CheckBox6")->isChecked());
        // Edit23 is the first box of CheckBox6's row and must stay active even for models 1 and 2,
        // where the check box itself is disabled.
        Verify_active(Edit("Edit23"));
        QCOMPARE(Batch_page::Text_colour(Check("CheckBox6")), colours::clWindowText);
    }

    void Button3_names_a_text_file_data()
    {
        // A cancelled dialog still ends with the extension being added to whatever the box already
        // holds, so an empty box becomes ".txt". A chosen name replaces the old text first.
        QTest::addColumn<QString>("chosen");  // empty: the dialog was cancelled
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("cancelled on an empty box") << "" << "" << ".txt";
        QTest::newRow("cancelled on a bare name") << "" << "result" << "result.txt";
        QTest::newRow("cancelled on a text file") << "" << "result.txt" << "result.txt";
        QTest::newRow("chosen without an extension") << "/data/run" << "old.txt" << "/data/run.txt";
        QTest::newRow(".TXT in capitals counts") << "/data/RUN.TXT" << "" << "/data/RUN.TXT";
        QTest::newRow(".txt in a folder name does not") << "/data/a.txt/run" << "" << "/data/a.txt/run.txt";
        QTest::newRow("another extension") << "/data/run.csv" << "" << "/data/run.csv.txt";
    }
    void Button3_names_a_text_file()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QString filter;
        // The lambda stands in for the file dialog and captures locals by reference, which is
        // sound because it is called during the mouseClick below, while they are still alive.
        page->Set_file_chooser([&](QWidget*, const QString& asked) {
            filter = asked;
            return chosen;
        });
        // Button3 is disabled until the switch is on, and a simulated mouse click does not reach a
        // disabled widget.
        Check("CheckBox3")->click();
        Edit("Edit36")->setText(before);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        QCOMPARE(Edit("Edit36")->text(), after);
        // Also shows that the chooser was really called in the cancelled rows, as the filter would
        // otherwise still be empty.
        QCOMPARE(filter, QString("Text File (*.txt)"));
    }

    // START! with the batch switch on: the file is written, nothing is drawn,
    // the button comes back and the bar is emptied.
    void Start_runs_the_batch_data()
    {
        QTest::addColumn<QString>("file");   // relative to a fresh folder; "/dev/full" as it is
        // Read only when message is empty; the failing rows carry -1 as a filler.
        QTest::addColumn<int>("trial_lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("written") << "result.txt" << 2 << "";
        QTest::newRow("a folder that does not exist")
            << "missing/result.txt" << -1 << "結果ファイル %1 を開けません: No such file or directory";
        // On Linux this device opens normally and refuses writes, so this row reaches the write
        // error where the previous one stops at opening.
        QTest::newRow("a full disk") << "/dev/full" << -1
                                     << "結果ファイル %1 に書き込めませんでした: No space left on device";
    }
    void Start_runs_the_batch()
    {
        QFETCH(QString, file);
        QFETCH(int, trial_lines);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = file.startsWith('/') ? file : folder.filePath(file);
        // Declared before the form so that it is destroyed after it. It collects what the form
        // reports, for the checks below.
        Recording_sink messages;
        TForm1 form(messages);
        form.findChild<QCheckBox*>("CheckBox3")->click();
        // Two trials: this gives the progress maximum of 2 and the two trial lines expected in the
        // file.
        form.findChild<QLineEdit*>("Edit35")->setText("2");
        form.findChild<QLineEdit*>("Edit36")->setText(path);
        form.findChild<QLineEdit*>("Edit6")->setText("100");
        auto* progress = form.findChild<QProgressBar*>("ProgressBar1");

        // The checks follow without any waiting, so the batch must be complete by the time the
        // click returns.
        QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);

        QVERIFY(form.findChild<QPushButton*>("Button1")->isEnabled());
        QCOMPARE(progress->value(), 0);
        QVERIFY(messages.errors.empty());
        if (message.isEmpty()) {
            QVERIFY(messages.messages.empty());
            QCOMPARE(progress->maximum(), 2);
            QFile written(path);
            QVERIFY(written.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = written.readAll().split('\n');
            // Six lines come before the trials, so a two-trial file splits into 6 + 2 + 1 = 9
            // pieces, and index 6 is the first trial.
            QCOMPARE(lines.size(), 6 + trial_lines + 1);  // the last line end leaves an empty piece
            // Compared as raw bytes, so the file's encoding is part of the check. The space after
            // \x73 also ends the escape, which a following hex digit would extend.
            QVERIFY(lines[6].startsWith("\x8E\x8E\x8D\x73 1\t"));
            QCOMPARE(form.Results().Row_count(), 21);  // the last trial's table
        } else {
            // A failed batch reports once, not once per trial, and through messages rather than
            // errors.
            QCOMPARE(messages.messages.size(), size_t(1));
            QCOMPARE(QString::fromStdString(messages.messages[0]), message.arg(path));
        }
    }
};

// The moc include has to come after the class, because the generated code needs the full
// definition of a Q_OBJECT class declared in a source file.
QTEST_MAIN(Batch_page_test)
#include "batch_page_test.moc"
