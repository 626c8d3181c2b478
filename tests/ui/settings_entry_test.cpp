// Entry boxes as a student types into them: the whole value stays in view,
// and a refused value takes the focus back with its text selected.
#include "random/random.h"
#include "recording_sink.h"
#include "main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using Texts = QList<QPair<QString, QString>>;  // control, text

template <class Control> Control* Find(const QWidget& form, const QString& name)
{
    auto* control = form.findChild<Control*>(name);
    if (!control) qFatal("no control %s", qPrintable(name));
    return control;
}

// Where the text cursor stands, in the box, at a position of its text.
int Cursor_x(QLineEdit* edit, int position)
{
    edit->setCursorPosition(position);
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return cursor.center().x();
}

void Show_active(TForm1& form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();  // under Xvfb no window manager does it
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

}  // namespace

class Settings_entry_test : public QObject {
    Q_OBJECT

private slots:
    void Every_box_shows_a_ten_character_value_whole_data();
    void Every_box_shows_a_ten_character_value_whole();
    void A_refused_box_takes_the_focus_data();
    void A_refused_box_takes_the_focus();
    void Leaving_a_refused_field_comes_back_to_it();
};

void Settings_entry_test::Every_box_shows_a_ten_character_value_whole_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("end time of a long run") << "1000000000";
    QTest::newRow("wide digits") << "8888888888";
    QTest::newRow("a small rate") << "0.00012345";
    QTest::newRow("exponent and sign") << "-1.2345E-6";
}

void Settings_entry_test::Every_box_shows_a_ten_character_value_whole()
{
    QFETCH(QString, value);

    Recording_sink messages;
    TForm1 form(messages);
    Show_active(form);
    auto* pages = Find<QTabWidget>(form, "PageControl1");
    const QList<QLineEdit*> boxes = form.findChildren<QLineEdit*>(QRegularExpression("^Edit\\d+$"));
    QVERIFY(boxes.size() >= 30);
    for (QLineEdit* edit : boxes) {
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(edit)) pages->setCurrentIndex(i);
        const QRect before = edit->geometry();
        edit->setText(value);
        // The first and the last character both in the box, with the whole text
        // between them: nothing scrolled out of view.
        const int start = Cursor_x(edit, 0), end = Cursor_x(edit, value.size());
        QVERIFY2(start >= 0 && end < edit->width(), qPrintable(edit->objectName()));
        QVERIFY2(end - start >= QFontMetrics(edit->font()).horizontalAdvance(value) - 1, qPrintable(edit->objectName()));
        QCOMPARE(edit->geometry(), before);
    }
    // A short value keeps the box's own type.
    QLineEdit* end_time = Find<QLineEdit>(form, "Edit6");
    end_time->setText("1000");
    QCOMPARE(end_time->font().pixelSize(), 15);
}

void Settings_entry_test::A_refused_box_takes_the_focus_data()
{
    QTest::addColumn<Texts>("typed");
    QTest::addColumn<bool>("bounded");
    QTest::addColumn<QString>("box");  // empty: a message about no one box
    QTest::addColumn<QString>("selected");
    QTest::newRow("r reverted and selected") << Texts{{"Edit9", "0"}} << false << "Edit9" << "1";
    QTest::newRow("s reverted and selected") << Texts{{"Edit1", "0"}} << false << "Edit1" << "4";
    QTest::newRow("N as typed") << Texts{{"Edit8", "0"}} << true << "Edit8" << "0";
    QTest::newRow("end time as typed") << Texts{{"Edit6", "0.5"}} << false << "Edit6" << "0.5";
    QTest::newRow("lambda that is no number") << Texts{{"Edit2", "abc"}} << false << "Edit2" << "abc";
    QTest::newRow("end time that is no number") << Texts{{"Edit6", "1e"}} << false << "Edit6" << "1e";
    QTest::newRow("rho is about no one box") << Texts{{"Edit1", "3"}} << false << "" << "";
}

void Settings_entry_test::A_refused_box_takes_the_focus()
{
    QFETCH(Texts, typed);
    QFETCH(bool, bounded);
    QFETCH(QString, box);
    QFETCH(QString, selected);

    Recording_sink messages;
    TForm1 form(messages);
    Show_active(form);
    if (bounded) Find<QCheckBox>(form, "CheckBox2")->setChecked(false);
    for (const auto& [name, text] : typed) {
        // Typed, so that undo has something to revert.
        QLineEdit* edit = Find<QLineEdit>(form, name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // START! pressed from the batch page: the settings page comes back.
    auto* pages = Find<QTabWidget>(form, "PageControl1");
    pages->setCurrentIndex(2);
    auto* start = Find<QPushButton>(form, "Button1");
    start->setFocus();
    QTest::mouseClick(start, Qt::LeftButton);

    QCOMPARE(int(messages.messages.size() + messages.errors.size()), 1);
    QApplication::processEvents();
    if (box.isEmpty()) {
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QCOMPARE(pages->currentIndex(), 2);
        return;
    }
    QLineEdit* edit = Find<QLineEdit>(form, box);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(pages->currentIndex(), 0);
}

void Settings_entry_test::Leaving_a_refused_field_comes_back_to_it()
{
    Recording_sink messages;
    TForm1 form(messages);
    Show_active(form);
    QLineEdit* lambda = Find<QLineEdit>(form, "Edit2");
    lambda->setFocus();
    lambda->selectAll();
    QTest::keyClicks(lambda, "0");
    QTest::keyClick(lambda, Qt::Key_Tab);

    QCOMPARE(messages.messages, std::vector<std::string>{"0<λにしてください！"});
    QTRY_COMPARE(QApplication::focusWidget(), lambda);
    QCOMPARE(lambda->selectedText(), QString("0.80"));
    QCOMPARE(messages.messages.size(), size_t(1));  // the box the tab went to ran no handler
}

QTEST_MAIN(Settings_entry_test)
#include "settings_entry_test.moc"
