#pragma once

#include "adb/commandresult.h"
#include "adb/runoptions.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProcess;

#include <chrono>
#include <optional>

namespace Adb {

// The path of the first executable file among `candidates`, or nothing.
std::optional<QString> locate(const QStringList &candidates);
// locate(candidatePaths()).
std::optional<QString> locate();

// Where adb is looked for, in order: the application's bundled platform-tools, then
// sdkCandidatePaths(), the SDK's default home folder, then fixed system folders. PATH is
// deliberately not consulted: a stray old adb there is the usual cause of "no Wi-Fi
// pairing" trouble.
QStringList candidatePaths();
// Only the SDKs named by $ANDROID_HOME and $ANDROID_SDK_ROOT, in that order: the places a
// caller that must not pick up the machine's own adb (a test) looks in.
QStringList sdkCandidatePaths();

// Runs `path` with `arguments` (no shell, no quoting), stdout+stderr on one channel. After
// `timeoutSeconds` the process gets SIGTERM, and SIGKILL if it is still alive killGrace
// later, so no run can hang for ever. The result's output is the kept part of what the
// child wrote, cleaned, then "[output cut: N more bytes]" on a line of its own when the
// limit was reached, then the time-out or cancellation note.
QCoro::Task<CommandResult> run(QString path, QStringList arguments, double timeoutSeconds,
                               RunOptions options);
QCoro::Task<CommandResult> run(QString path, QStringList arguments, double timeoutSeconds,
                               std::chrono::milliseconds killGrace = std::chrono::seconds(3));

// What every adb child gets, whoever starts it: the environment the adb server must see.
void prepareEnvironment(QProcess &process);

} // namespace Adb
