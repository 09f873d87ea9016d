#include "base/languages.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Languages {

namespace {
// Where the build puts the compiled translations among the program's resources.
QString builtInFile(const QString &language) { return QStringLiteral(":/i18n/tessary_%1.qm").arg(language); }
} // namespace

QString translationFor(const QLocale &locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    const QString language = QLocale::languageToCode(locale.language());
    return QFile::exists(builtInFile(language)) ? language : QString();
}

QString install()
{
    const QString language = translationFor(QLocale::system());
    QCoreApplication *app = QCoreApplication::instance();
    if (language.isEmpty() || !app)
        return {};
    auto *own = new QTranslator(app);
    if (!own->load(builtInFile(language))) {
        delete own;
        return {};
    }
    QCoreApplication::installTranslator(own);
    // Qt's standard buttons and the command line's "Usage:"; Debian ships them separately.
    auto *qt = new QTranslator(app);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return language;
}

} // namespace Languages
