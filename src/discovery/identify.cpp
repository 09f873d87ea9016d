#include "discovery/identify.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

namespace Identify {

bool posted(const CommandResult &answer)
{
    static const QRegularExpression posting(QStringLiteral("^posting:"), QRegularExpression::MultilineOption);
    return answer.succeeded() && posting.match(answer.output).hasMatch();
}

QCoro::Task<Outcome> run(AdbChannel channel, QString serial, QString label, QObject *owner, AdbChannel::LogSink log)
{
    // An owner that goes ends its child, and the rest of Identify with it.
    QPointer<QObject> guarded(owner);
    const CommandResult notification =
        co_await channel.run(AdbCommands::postIdentifyNotification(serial, label), owner, nullptr, log);
    if (!guarded)
        co_return Outcome::noAnswer;
    Outcome outcome = Outcome::notified;
    QString answer;
    if (!posted(notification)) {
        const CommandResult wake = co_await channel.run(AdbCommands::wakeUp(serial), owner, nullptr, log);
        if (!guarded)
            co_return Outcome::noAnswer;
        outcome = wake.succeeded() ? Outcome::woken : Outcome::noAnswer;
        // What was asked first says most ("Can't find service: notification").
        answer = answerOf(notification);
        if (answer.isEmpty())
            answer = answerOf(wake);
    }
    if (log)
        log(outcomeText(outcome, answer));
    co_return outcome;
}

QString answerOf(const CommandResult &result)
{
    // Only a command that came back has an answer; a time-out's text is the runner's own note.
    if (!result.finished())
        return {};
    const QStringList lines = result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
            return trimmed;
    }
    return {};
}

QString outcomeText(Outcome outcome, const QString &answer)
{
    if (outcome == Outcome::noAnswer && !answer.isEmpty())
        return QCoreApplication::translate("Identify", "The screen did not show itself. adb answered: %1").arg(answer);
    switch (outcome) {
    case Outcome::notified:
        return QCoreApplication::translate("Identify", "The screen shows a notification \"Tessary Setup\" with its name.");
    case Outcome::woken:
        return QCoreApplication::translate(
            "Identify", "This screen's Android cannot show a notification from here; its display was woken instead.");
    case Outcome::noAnswer:
        return QCoreApplication::translate(
            "Identify", "The screen did not answer. Check that it is still connected, then try Identify again.");
    }
    return {};
}

} // namespace Identify
