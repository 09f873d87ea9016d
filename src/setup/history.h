#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QString>

#include <optional>

// The record of finished runs: history.jsonl, one JSON object a line, appended by every
// window and command line of this user.
namespace History {

// Appends `entry` as one line in a single write, so that parallel runs and two processes
// never interleave their lines. False, with a reason, when the file cannot be written.
bool append(const QString &filePath, const QJsonObject &entry, QString *error = nullptr);

// Every entry in file order. A torn or malformed line is skipped with a warning on stderr
// (and in `warnings`); the file is never rewritten. A missing file is an empty history.
QList<QJsonObject> read(const QString &filePath, QStringList *warnings = nullptr);

// The newest successful run of the screen whose ro.serialno or adb serial is `serial`.
std::optional<QDateTime> lastSuccess(const QList<QJsonObject> &entries, const QString &serial);

// RFC 4180 CSV of the entries with a header row.
QString toCsv(const QList<QJsonObject> &entries);
inline const QStringList csvColumns = {
    QStringLiteral("finished"), QStringLiteral("screen"),     QStringLiteral("serialNumber"),
    QStringLiteral("model"),    QStringLiteral("android"),    QStringLiteral("apkVersion"),
    QStringLiteral("apkSha256"), QStringLiteral("success"),   QStringLiteral("message"),
};

} // namespace History
