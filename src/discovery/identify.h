#pragma once

#include "adb/adbchannel.h"
#include "adb/adbrunner.h"

#include <QCoro/QCoroTask>
#include <QString>

class QObject;

// Identify: a connected screen shows itself so that the operator finds it among many, and
// nothing on it changes. Android 10 and later let the shell post a notification; older ones
// answer "Unknown command: post" (or have no `cmd`), and are woken instead.
namespace Identify {

enum class Outcome { notified, woken, noAnswer };

// Whether `cmd notification post` posted: it prints "posting:" and the notification. Every
// other answer (an old Android's "Unknown command: post", "cmd: not found", its own
// "Error occurred. ...", which exits 0) posted nothing.
bool posted(const CommandResult &answer);

// Runs the commands on `serial` for `owner` (their children die with it); the commands and
// their answers go to `log`, and a last line that says what the screen did.
QCoro::Task<Outcome> run(AdbChannel channel, QString serial, QString label, QObject *owner, AdbChannel::LogSink log);

// adb's answer to a command that came back: its first line ("Can't find service:
// notification"); empty for one that timed out, was cut or could not start.
QString answerOf(const CommandResult &result);

// That last line; a screen that did not show itself although adb answered says the answer.
QString outcomeText(Outcome outcome, const QString &answer = {});

} // namespace Identify
