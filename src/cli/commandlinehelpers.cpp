#include "cli/commandlinehelpers.h"

#include "base/messages.h"
#include "base/terminaltext.h"
#include "cli/standardoutput.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace CommandLine {

QString tr(const char *text) { return QCoreApplication::translate("CommandLine", text); }

int usageError(const QString &message)
{
    err() << "tessary-setup: " << message << '\n' << Qt::flush;
    return usage;
}

int adbNotFound()
{
    err() << Messages::adbNotFound << '\n' << Qt::flush;
    return failed;
}

QString safe(const QString &text) { return TerminalText::field(text); }

void printJson(const QJsonValue &value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out() << document.toJson(QJsonDocument::Indented) << Qt::flush;
}

void printTable(const QList<QStringList> &rows)
{
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = qMax(widths[i], row[i].size());
    }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        out() << line << '\n';
    }
    out() << Qt::flush;
}

} // namespace CommandLine
