// Starts the window; closing it ends the program.
#include "language.h"
#include "engine/line_cap.h"
#include "qt_message_sink.h"
#include "random/random.h"
#include "main_window.h"
#include "tavrel_version.h"

#include <QApplication>
#include <QTimer>
#include <QCommandLineParser>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

int main(int argc, char* argv[])
{
    // Answered before the application starts, so it needs no display (a
    // package's test, a script on a server).
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--version") {
            std::printf("tavrel %s\n", TAVREL_VERSION);
            return 0;
        }
    QApplication application(argc, argv);
    // The title of the task bar entry and of every message box. Not set as the
    // display name, which Qt would append to the window's own caption.
    QApplication::setApplicationName("Tavrel");

    // The desktop's language unless --lang says otherwise.
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption(QCommandLineOption("version", "Displays the version and ends."));
    const QCommandLineOption lang("lang", "The window's language: en (English) or ja (Japanese).", "en|ja");
    options.addOption(lang);
    options.process(application);
    Language language = Language_for(QLocale::system().uiLanguages());
    if (options.isSet(lang)) {
        const std::optional<Language> named = Language_named(options.value(lang));
        if (!named) {
            std::fprintf(stderr, "tavrel: --lang takes en or ja, not '%s'\n", qPrintable(options.value(lang)));
            return 2;
        }
        language = *named;
    }
    Install_translations(application, language);

    Qt_message_sink messages;
    try {
        TForm1 Form1(messages);
        messages.Set_parent(&Form1);
        Rand_seed(static_cast<std::uint32_t>(std::time(nullptr)));
        Form1.show();
        // The window has no way to refuse a run for it, so it says so once and
        // works with the default cap.
        // Once the loop runs and the window stands where it opened, so the box
        // is centred on it rather than on the screen's corner.
        if (!Read_line_cap(std::getenv(line_cap_variable)).ok)
            QTimer::singleShot(0, &Form1, [&messages] {
                messages.Show_message(std::string("環境変数 ") + line_cap_variable + " は 1〜" +
                                      std::to_string(largest_line_cap_mb) + " の整数 (MiB) にしてください。" +
                                      "待ち行列のメモリ上限は " + std::to_string(default_line_cap_mb) + " MiB のままです。");
            });
        return QApplication::exec();  // 0 on closing; 1 after a fatal stop inside a run
    } catch (const std::exception& error) {
        // The handlers catch their own errors; this is the window's creation or the loop itself.
        messages.Set_parent(nullptr);
        messages.Show_error(error.what());
    }
    return 0;
}
