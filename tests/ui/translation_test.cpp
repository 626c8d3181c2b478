// The window in English, and in Japanese with Qt's own texts in Japanese.
#include "core_texts.h"
#include "language.h"
#include "random/random.h"
#include "recording_sink.h"
#include "engine/result_table.h"
#include "result_table_model.h"
#include "main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <qcustomplot.h>

namespace {

template <class Control> Control* Find(const QWidget& form, const QString& name)
{
    auto* control = form.findChild<Control*>(name);
    if (!control) qFatal("no control %s", qPrintable(name));
    return control;
}

// Kana, ideographs and full-width forms: what an English window must not show.
bool Has_japanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

// Every text the window shows: captions, titles, page names, menu items,
// boxes, the grid with its heading, the charts' axis titles.
QStringList Shown_texts(const QWidget& window)
{
    QStringList texts{window.windowTitle()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
        if (auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
        if (auto* edit = qobject_cast<const QLineEdit*>(widget)) texts << edit->text();
        if (auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        if (auto* grid = qobject_cast<const QTableView*>(widget)) {
            const QAbstractItemModel& cells = *grid->model();
            for (int column = 0; column < cells.columnCount(); ++column) {
                texts << cells.headerData(column, Qt::Horizontal).toString();
                for (int row = 0; row < cells.rowCount(); ++row) texts << cells.index(row, column).data().toString();
            }
        }
        if (auto* chart = qobject_cast<const QCustomPlot*>(widget)) texts << chart->xAxis->label() << chart->yAxis->label();
        texts << widget->toolTip();
        for (const QAction* action : widget->actions()) texts << action->text();
    }
    for (const QAction* action : window.findChildren<QAction*>()) texts << action->text();
    return texts;
}

// Controls whose caption is cut off: wider than the control shows.
QStringList Clipped(const QWidget& window)
{
    QStringList clipped;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || !widget->isVisibleTo(&window)) continue;
        const bool captioned = qobject_cast<const QLabel*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
                               qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QPushButton*>(widget);
        if (captioned && widget->sizeHint().width() > widget->width()) clipped << widget->objectName();
        if (auto* group = qobject_cast<const QGroupBox*>(widget))
            if (group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width()) clipped << group->objectName();
    }
    return clipped;
}

}  // namespace

class Translation_test : public QObject {
    Q_OBJECT

private slots:
    void The_language_follows_the_desktop_data();
    void The_language_follows_the_desktop();
    void Every_text_has_its_English_translation();
    void Qt_texts_in_Japanese_for_a_Japanese_window();
    void An_English_window_shows_no_Japanese();
    void English_messages_and_copied_cells();
};

void Translation_test::The_language_follows_the_desktop_data()
{
    QTest::addColumn<QStringList>("ui_languages");
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << QStringList{"en-US", "en"} << true;
    QTest::newRow("British English") << QStringList{"en-GB"} << true;
    QTest::newRow("Japanese") << QStringList{"ja-JP", "ja"} << false;
    QTest::newRow("another language falls back to Japanese") << QStringList{"de-DE", "en-US"} << false;
    QTest::newRow("C locale") << QStringList{"C"} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void Translation_test::The_language_follows_the_desktop()
{
    QFETCH(QStringList, ui_languages);
    QFETCH(bool, english);
    QCOMPARE(Language_for(ui_languages) == Language::English, english);

    QCOMPARE(Language_named("en"), std::optional<Language>(Language::English));
    QCOMPARE(Language_named("ja"), std::optional<Language>(Language::Japanese));
    QCOMPARE(Language_named("de"), std::optional<Language>());
    QCOMPARE(Language_named("EN"), std::optional<Language>());
}

void Translation_test::Every_text_has_its_English_translation()
{
    QFile file(TAVREL_TS_FILE);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader ts(&file);
    int messages = 0;
    QString source;
    QStringList untranslated;
    while (!ts.atEnd()) {
        ts.readNext();
        if (!ts.isStartElement()) continue;
        if (ts.name() == u"message") ++messages;
        if (ts.name() == u"source") source = ts.readElementText();
        if (ts.name() == u"translation") {
            const QString type = ts.attributes().value("type").toString();
            const QString text = ts.readElementText();
            if (!type.isEmpty() || text.isEmpty() || Has_japanese(text)) untranslated << source;
        }
    }
    QVERIFY2(!ts.hasError(), qPrintable(ts.errorString()));
    QVERIFY(messages > 90);
    QCOMPARE(untranslated, QStringList());
}

void Translation_test::Qt_texts_in_Japanese_for_a_Japanese_window()
{
    QTranslator* qt_texts = Install_translations(*QCoreApplication::instance(), Language::Japanese);
    QVERIFY(qt_texts);
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    QVERIFY(Has_japanese(buttons.button(QDialogButtonBox::Cancel)->text()));
    QVERIFY(Has_japanese(QCoreApplication::translate("QFileDialog", "Look in:")));
    // The kinds of file in the file dialog's Type column.
    QTemporaryDir folder;
    QFile text_file(folder.filePath("data.txt"));
    QVERIFY(text_file.open(QIODevice::WriteOnly));
    text_file.close();
    const QAbstractFileIconProvider kinds;
    QVERIFY2(Has_japanese(kinds.type(QFileInfo(folder.path()))), qPrintable(kinds.type(QFileInfo(folder.path()))));
    QVERIFY2(Has_japanese(kinds.type(QFileInfo(text_file.fileName()))), qPrintable(kinds.type(QFileInfo(text_file.fileName()))));
    // Its dates as a Japanese desktop writes them.
    QFileSystemModel listing;
    const QModelIndex root = listing.setRootPath(folder.path());
    QTRY_COMPARE(listing.rowCount(root), 1);
    const QModelIndex date = listing.index(0, 3, root);
    // Qt 6.4's file model writes dates in the system locale, not the default
    // one the window sets; the Japanese dates are still to be done.
    QEXPECT_FAIL("", "the file model's dates follow the system locale", Continue);
    QCOMPARE(date.data().toString(),
             QLocale(QLocale::Japanese, QLocale::Japan).toString(listing.lastModified(date), QLocale::ShortFormat));
    QLocale::setDefault(QLocale::c());
    // Every column of the file dialog's detail view.
    QFileSystemModel files;
    for (int column = 0; column < files.columnCount(); ++column)
        QVERIFY2(Has_japanese(files.headerData(column, Qt::Horizontal).toString()),
                 qPrintable(files.headerData(column, Qt::Horizontal).toString()));

    // The window's own texts stay as they are, the English menu items too.
    Recording_sink messages;
    TForm1 form(messages);
    QCOMPARE(Find<QLabel>(form, "Label25")->text(), QString("指数到着、"));
    QCOMPARE(Find<QAction>(form, "N1")->text(), QString("Copy to Clipboard"));
    QCOMPARE(Window_text("1≦tにしてください"), QString("1≦tにしてください"));
    QCoreApplication::removeTranslator(qt_texts);
    delete qt_texts;
}

void Translation_test::An_English_window_shows_no_Japanese()
{
    QTranslator* english = Install_translations(*QCoreApplication::instance(), Language::English);
    QVERIFY(english);
    Recording_sink messages;
    TForm1 form(messages);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const auto check = [&](const char* when) {
        for (const QString& text : Shown_texts(form)) QVERIFY2(!Has_japanese(text), qPrintable(QString(when) + ": " + text));
        QVERIFY2(Clipped(form).isEmpty(), qPrintable(QString(when) + ": " + Clipped(form).join(", ")));
    };
    check("at start");
    QCOMPARE(Find<QLabel>(form, "Label25")->text(), QString("Poisson arrivals,"));
    QCOMPARE(Find<QGroupBox>(form, "GroupBox1")->title(), QString("Arrival rate λ"));
    QCOMPARE(Find<QLabel>(form, "Label1")->text(), QString("Servers s"));

    Rand_seed(3);
    Find<QLineEdit>(form, "Edit9")->setText("2");
    Find<QCheckBox>(form, "CheckBox2")->setChecked(false);
    Find<QPushButton>(form, "Button1")->click();
    QVERIFY(messages.messages.empty() && messages.errors.empty());
    check("after a run");
    QCOMPARE(Find<QTableView>(form, "StringGrid1")->model()->headerData(1, Qt::Horizontal).toString(), QString("Measured"));

    // Every model and unit writes its own captions.
    Find<QRadioButton>(form, "RadioButton2")->setChecked(true);
    check("uniform service");
    Find<QRadioButton>(form, "RadioButton3")->setChecked(true);
    Find<QPushButton>(form, "Button2")->click();
    Find<QAbstractButton>(form, "CheckBox3")->click();
    const auto units = form.findChildren<QRadioButton*>();
    for (QRadioButton* unit : units)
        if (unit->text() == " (t/customer)") unit->click();
    QCOMPARE(Find<QGroupBox>(form, "GroupBox3")->title(), QString("Service time 1/μ"));
    check("constant service, times, batch page on");
    QVERIFY(messages.messages.empty() && messages.errors.empty());

    // Larger, the texts still fit.
    form.resize(900, 700);
    QApplication::processEvents();
    check("grown");
    QCoreApplication::removeTranslator(english);
    delete english;
}

void Translation_test::English_messages_and_copied_cells()
{
    QTranslator* english = Install_translations(*QCoreApplication::instance(), Language::English);
    QVERIFY(english);
    Recording_sink messages;
    TForm1 form(messages);
    Find<QLineEdit>(form, "Edit6")->setText("0.5");
    Find<QPushButton>(form, "Button1")->click();
    Find<QLineEdit>(form, "Edit6")->setText("x");
    Find<QPushButton>(form, "Button1")->click();
    // The core writes its own texts; the window shows them in English.
    QCOMPARE(messages.messages, std::vector<std::string>{"1≦tにしてください"});
    QCOMPARE(Window_text(messages.messages[0]), QString("Please make the end time T ≥ 1"));
    QCOMPARE(messages.errors.size(), size_t(1));
    QCOMPARE(Window_text(messages.errors[0]), QString("'x' is not a number"));
    QCOMPARE(Window_text("結果ファイル out.txt を開けません: CP932 への文字コード変換が使えません"),
             QString("Cannot open the result file out.txt: Conversion to CP932 is not available"));
    // A result file the analysis page cannot read: the line, then the fault, its parts translated too.
    QCOMPARE(Window_text("結果ファイルの 7 行目: 試行の値が数値ではありません: 'abc'"),
             QString("Result file, line 7: A trial's value is not a number: 'abc'"));
    QCOMPARE(Window_text("結果ファイルの 5 行目: 理論値が数値ではありません: '(x)'"),
             QString("Result file, line 5: Theory is not a number: '(x)'"));
    QCOMPARE(Window_text("結果ファイルの 3 行目: パラメータの行に λ= がありません"),
             QString("Result file, line 3: The parameter line has no λ="));
    QCOMPARE(Window_text("結果ファイルの 1 行目: 結果がありません"), QString("Result file, line 1: No results"));
    QCOMPARE(Window_text("窓口12の閉塞率(％)"), QString("Server 12 busy (%)"));
    QCOMPARE(Window_text("系=Er/GI/s(N)"), QString("Model Er/GI/s(N)"));
    QCOMPARE(Window_text("not a core text"), QString("not a core text"));

    Rand_seed(3);
    Find<QLineEdit>(form, "Edit6")->setText("1000");
    Find<QPushButton>(form, "Button1")->click();
    const QString copied = Cells_text(form.Results(), 0, 0, 2, form.Results().Row_count() - 1);
    QVERIFY2(!Has_japanese(copied), qPrintable(copied));
    QVERIFY(copied.startsWith("Model M/Ek/s(∞)\tMeasured\tTheory\t\nSimulated time\t1000\t\t\n"));
    QCoreApplication::removeTranslator(english);
    delete english;

    // In Japanese the cells are the core's, byte for byte.
    QCOMPARE(Cells_text(form.Results(), 0, 1, 1, 1), QString("シミュレーション時間\t1000\t\n"));
}

QTEST_MAIN(Translation_test)
#include "translation_test.moc"
