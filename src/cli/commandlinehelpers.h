#pragma once

#include "cli/interruption.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// What the command line's verbs (list, history, setup, pair-qr) share: their exit statuses,
// their texts' translation context, usage and adb errors, text made safe for the terminal,
// JSON and tables on standard output, and waiting unless a signal to stop comes first.
namespace CommandLine {

enum ExitStatus { success = 0, failed = 1, usage = 2, interrupted = 130 };

// The verbs' texts, all in the context "CommandLine".
QString tr(const char *text);

// Says `message` on stderr; returns usage.
int usageError(const QString &message);
// Says that no adb was found; returns failed.
int adbNotFound();

// `text` safe to print on a terminal (TerminalText::field).
QString safe(const QString &text);

void printJson(const QJsonValue &value);
// Prints a table whose columns are as wide as their widest cell.
void printTable(const QList<QStringList> &rows);

// Waits for `task` unless a signal to stop comes first: false then, and the task ends with
// the model it works for.
template<typename T>
bool finishUnlessInterrupted(QCoro::Task<T> task, Interruption &interruption)
{
    if (interruption.happened())
        return false;
    QEventLoop loop;
    bool finished = false;
    QCoro::connect(std::move(task), &loop, [&](auto &&...) {
        finished = true;
        loop.quit();
    });
    QObject::connect(&interruption, &Interruption::requested, &loop, &QEventLoop::quit);
    if (!finished)
        loop.exec();
    return finished;
}

} // namespace CommandLine
