// The window's language: Japanese (its own texts) or English (a translation).
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;
class QTranslator;

enum class Language { Japanese, English };

// The language for the desktop's UI languages, most preferred first
// (QLocale::system().uiLanguages()): English when the first is English,
// Japanese for Japanese and for anything else.
Language Language_for(const QStringList& ui_languages);

// The value of "--lang": "en" or "ja"; nothing for any other text.
std::optional<Language> Language_named(const QString& name);

// Loads the window's translation (English) or Qt's own Japanese texts for its
// dialogs and standard buttons (Japanese), and installs it in the
// application, which owns it. Null when it could not be loaded; the window
// then shows Qt's and its own texts untranslated.
QTranslator* Install_translations(QCoreApplication& application, Language language);
