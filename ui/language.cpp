#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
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

namespace {

// Qt's Japanese texts name the file dialog's kinds of file ("%1 File",
// "Folder") under the dialog's own name, while this Qt asks for them under
// the icon provider's: the Type column would stay English. This asks the
// dialog's translation for them.
class File_kind_texts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        const QString text = QCoreApplication::translate("QFileDialog", source, disambiguation, n);
        return text == QLatin1String(source) ? QString() : text;
    }
};

}  // namespace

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
    if (language == Language::Japanese) {
        // Goes with Qt's texts: deleted with them, which takes it out of the application.
        QCoreApplication::installTranslator(new File_kind_texts(translator));
        // The file dialog's kinds of document and dates in Japanese, on any
        // desktop. Numbers a chart's axis writes stay as in C: a point, no
        // separator of thousands.
        QLocale japanese(QLocale::Japanese, QLocale::Japan);
        japanese.setNumberOptions(QLocale::OmitGroupSeparator);
        QLocale::setDefault(japanese);
    }
    return translator;
}
