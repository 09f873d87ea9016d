#include "history/history.h"

#include "base/filewrite.h"
#include "base/terminaltext.h"
#include "discovery/screennames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace History {

bool append(const QString &filePath, const Record &record, QString *error)
{
    std::error_code created;
    std::filesystem::create_directories(std::filesystem::path(QFileInfo(filePath).absolutePath().toStdU16String()),
                                        created);
    if (created) {
        if (error)
            *error = QCoreApplication::translate("History", "Could not create the folder of %1: %2")
                         .arg(filePath, QString::fromStdString(created.message()));
        return false;
    }
    QByteArray line = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    line += '\n';
    // Append mode is O_APPEND: each write lands whole at the end, whoever else appends.
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = QCoreApplication::translate("History", "Could not open %1: %2").arg(filePath, file.errorString());
        return false;
    }
    // A writer that died mid-line left no line feed: start a fresh line, or this record would
    // be glued to the torn half and skipped with it.
    if (file.size() > 0) {
        QFile tail(filePath);
        if (tail.open(QIODevice::ReadOnly) && tail.seek(tail.size() - 1) && tail.read(1) != "\n")
            line.prepend('\n');
    }
    QString reason;
    if (!FileWrite::all(file, line.constData(), line.size(), &reason)) {
        if (error)
            *error = QCoreApplication::translate("History", "Could not write %1: %2").arg(filePath, reason);
        return false;
    }
    return true;
}

QList<Record> read(const QString &filePath, QStringList *warnings)
{
    QString ignored;
    return read(filePath, warnings, &ignored);
}

QList<Record> read(const QString &filePath, QStringList *warnings, QString *error)
{
    QList<Record> records;
    error->clear();
    // Only "no such file" means no history yet; anything else in the way is worth a word.
    std::error_code looked;
    const std::filesystem::file_status status =
        std::filesystem::status(std::filesystem::path(filePath.toStdU16String()), looked);
    if (looked) {
        if (looked != std::errc::no_such_file_or_directory)
            *error = QString::fromStdString(looked.message());
        return records;
    }
    if (std::filesystem::is_directory(status)) {
        *error = QString::fromStdString(std::make_error_code(std::errc::is_a_directory).message());
        return records;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return records;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            const QString warning = QStringLiteral("%1:%2: skipped a malformed history line (%3)")
                                        .arg(filePath)
                                        .arg(lineNumber)
                                        .arg(parseError.error != QJsonParseError::NoError
                                                 ? parseError.errorString()
                                                 : QStringLiteral("not a JSON object"));
            std::fprintf(stderr, "%s\n", qPrintable(warning));
            if (warnings)
                *warnings << warning;
            continue;
        }
        records << Record::fromJson(document.object());
    }
    return records;
}

std::optional<QDateTime> lastSuccess(const QList<Record> &records, const QString &serial)
{
    std::optional<QDateTime> newest;
    if (serial.isEmpty())
        return newest;
    for (const Record &record : records) {
        if (!record.isRun() || !record.outcome.succeeded())
            continue;
        if (record.serialNumber != serial && record.adbSerial != serial)
            continue;
        if (record.finished.isValid() && (!newest || record.finished > *newest))
            newest = record.finished;
    }
    return newest;
}

namespace {

// What a spreadsheet reads as the start of a formula, or skips to find one.
bool startsLikeFormula(const QString &text)
{
    static const QString leaders = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && leaders.contains(text.front());
}

QString csvField(const QJsonValue &value)
{
    QString text;
    if (value.isBool()) {
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else if (value.isDouble()) {
        // Whole numbers (a versionCode) in full, never as 2.0301e+06.
        const double number = value.toDouble();
        text = std::abs(number) < 1e15 && number == double(qint64(number)) ? QString::number(qint64(number))
                                                                              : QString::number(number);
    } else if (value.isString()) {
        // Texts come from screens and servers: none may run as a formula or forge a row.
        const QString raw = value.toString();
        text = TerminalText::field(raw);
        if (startsLikeFormula(raw))
            text.prepend(QLatin1Char('\''));
    }
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

} // namespace

QStringList screenNames(const QList<Record> &records)
{
    QList<ScreenNames::Named> named;
    named.reserve(records.size());
    for (const Record &record : records) {
        QString serial = record.serialNumber.value_or(QString());
        if (serial.isEmpty())
            serial = record.adbSerial.value_or(QString());
        named << ScreenNames::Named{record.screen, serial, record.usbPort.value_or(QString())};
    }
    return ScreenNames::distinct(named);
}

QString toCsv(const QList<Record> &records)
{
    QString csv = csvColumns.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    const QStringList names = screenNames(records);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Record &record = records[i];
        // The line's own values, as `history --json` gives them.
        const QJsonObject line = record.toJson();
        QStringList fields;
        for (const QString &column : csvColumns)
            fields << csvField(column == QLatin1String("outcome")  ? QJsonValue(Outcome::kindName(record.outcome.kind))
                               : column == QLatin1String("screen") ? QJsonValue(names[i])
                               : column == QLatin1String("kind")   ? QJsonValue(record.kind)
                                                                   : line.value(column));
        csv += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return csv;
}

} // namespace History
