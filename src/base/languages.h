#pragma once

#include <QString>

class QLocale;

// The operator's language: the texts of the window and of the command line follow the
// system's locale (LC_ALL, LC_MESSAGES, LANG).
namespace Languages {

// The translation built in for `locale`'s language ("de", "fr"), or empty where the texts
// stay in English.
QString translationFor(const QLocale &locale);

// Installs into the running application the translation for QLocale::system(), and Qt's own
// for its standard texts where the system has them. Returns the language installed, empty
// for English.
QString install();

} // namespace Languages
