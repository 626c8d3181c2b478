// Writes the three pages of the window after a default run as PNG files into
// the folder given, for the README; with "en" after the folder, the English
// window, its files named with "-en".
#include "language.h"
#include "random.h"
#include "recording_sink.h"
#include "tform1.h"

#include <QApplication>
#include <QDir>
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
    for (const std::string& text : messages.messages) std::fprintf(stderr, "message: %s\n", text.c_str());
    for (const std::string& text : messages.errors) std::fprintf(stderr, "error: %s\n", text.c_str());
    return messages.messages.empty() && messages.errors.empty() ? 0 : 1;
}
