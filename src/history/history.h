#pragma once

#include "history/record.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

#include <optional>

// The record of finished runs: history.jsonl, one JSON object a line, appended by every
// window and command line of this user.
namespace History {

// Appends `record` as one line in a single write, so that parallel runs and two processes
// never interleave their lines. False, with a reason, when the file cannot be written.
bool append(const QString &filePath, const Record &record, QString *error = nullptr);

// Every line in file order. A torn or malformed line is skipped with a warning on stderr
// (and in `warnings`); the file is never rewritten. A missing file is an empty history.
QList<Record> read(const QString &filePath, QStringList *warnings = nullptr);
// The same, but a file that is there and cannot be read (a folder in its place, no
// permission) is told apart from none at all: it leaves the system's reason in *error
// ("Is a directory", "Permission denied") and returns nothing. *error stays empty otherwise.
QList<Record> read(const QString &filePath, QStringList *warnings, QString *error);

// The newest successful run of the screen whose ro.serialno or adb serial is `serial`.
std::optional<QDateTime> lastSuccess(const QList<Record> &records, const QString &serial);

// Each record's screen as the window names it among `records`: with its serial (or USB port)
// where another screen's records bear the same name (ScreenNames::distinct).
QStringList screenNames(const QList<Record> &records);

// RFC 4180 CSV of the records with a header row; the screen column is screenNames(), the
// outcome column is Record::outcome, so older lines have one too. Text that a spreadsheet
// would take for a formula (a cell beginning with =, +, -, @, tab or carriage return) gets a
// leading ', and control characters are shown escaped as on a terminal.
QString toCsv(const QList<Record> &records);
inline const QStringList csvColumns = {
    QStringLiteral("finished"), QStringLiteral("screen"),     QStringLiteral("serialNumber"),
    QStringLiteral("model"),    QStringLiteral("android"),    QStringLiteral("apkVersion"),
    QStringLiteral("apkSha256"), QStringLiteral("success"),   QStringLiteral("message"),
    // Added later, so that a script reading the columns by position finds the older ones where they were.
    QStringLiteral("apkVerified"), QStringLiteral("outcome"), QStringLiteral("reason"),
    QStringLiteral("started"), QStringLiteral("usbPort"), QStringLiteral("apkSource"), QStringLiteral("apkFile"),
    // What the APK said of itself and who signed it (empty in lines written before).
    QStringLiteral("apkPackage"), QStringLiteral("apkVersionCode"), QStringLiteral("apkSigner"),
    QStringLiteral("apkSignatureVerified"),
    QStringLiteral("kind"),
};

} // namespace History
