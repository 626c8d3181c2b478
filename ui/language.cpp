#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

Language Language_for(const QStringList& ui_languages)
{
    if (!ui_languages.isEmpty() && ui_languages.first().startsWith("en", Qt::CaseInsensitive)) return Language::English;
    return Language::Japanese;
}

std::optional<Language> Language_named(const QString& name)
{
    if (name == "en") return Language::English;
    if (name == "ja") return Language::Japanese;
    return std::nullopt;
}

QTranslator* Install_translations(QCoreApplication& application, Language language)
{
    auto* translator = new QTranslator(&application);
    // The window's own texts are Japanese; only English needs a translation of
    // them. Qt's own texts are English; only Japanese needs theirs.
    const bool loaded = language == Language::English
                            ? translator->load(":/i18n/tavrel_en.qm")
                            : translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
