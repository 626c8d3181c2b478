// Writes the pages of the window after a default run, and the analysis page
// after a batch sweeping lambda, as PNG files into the folder given, for the
// README; with "en" after the folder, the English window, its files named
// with "-en".
#include "language.h"
#include "random/random.h"
#include "recording_sink.h"
#include "main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tavrel");
    const QDir folder(argc > 1 ? argv[1] : ".");
    const bool english = argc > 2 && QString(argv[2]) == "en";
    if (english && !Install_translations(application, Language::English)) return 1;
    Recording_sink messages;
    TForm1 form(messages);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    Rand_seed(20240601);  // the same pictures every time

    auto* pages = form.findChild<QTabWidget*>("PageControl1");
    const auto save = [&](int page, const char* name) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        QString file = QString::fromLatin1(name);
        if (english) file.replace(".png", "-en.png");
        const QString path = folder.filePath(file);
        if (!form.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    };
    if (!save(0, "settings-page.png")) return 1;
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QApplication::processEvents();
    if (!save(1, "results-page.png") || !save(2, "batch-page.png")) return 1;
    // The default lambda row (0.1 ... 0.8) on four exponential servers: M/M/4, with its theory.
    const QTemporaryDir scratch;
    form.findChild<QCheckBox*>("CheckBox3")->setChecked(true);
    form.findChild<QCheckBox*>("CheckBox5")->setChecked(true);
    form.findChild<QLineEdit*>("Edit10")->setText("1");
    form.findChild<QLineEdit*>("Edit36")->setText(scratch.filePath("Tavrel_data.txt"));
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QApplication::processEvents();
    if (!save(3, "analysis-page.png")) return 1;
    for (const std::string& text : messages.messages) std::fprintf(stderr, "message: %s\n", text.c_str());
    for (const std::string& text : messages.errors) std::fprintf(stderr, "error: %s\n", text.c_str());
    return messages.messages.empty() && messages.errors.empty() ? 0 : 1;
}
