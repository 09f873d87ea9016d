#include "adb/adbprobe.h"

#include "adb/adbcommands.h"
#include "adb/adbrunner.h"

#include <QPointer>
#include <QStringList>

QCoro::Task<AdbProbe> AdbProbe::run(QString path, QObject *owner)
{
    AdbProbe probe;
    const QPointer<QObject> guard(owner);
    const auto options = [&guard] {
        RunOptions runOptions;
        runOptions.owner = guard;
        return runOptions;
    };
    const AdbCommand version = AdbCommands::version();
    const CommandResult answer = co_await Adb::run(path, version.arguments, version.timeoutSeconds, options());
    const QString firstLine = answer.output.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!answer.finished() || !answer.output.contains(QLatin1String("Android Debug Bridge"))) {
        probe.refusal = answer.finished()
                            ? tr("%1 is not an adb: asked for its version, it answered \"%2\".").arg(path, firstLine.left(80))
                            : tr("%1 is not an adb: it could not be run (%2).")
                                  .arg(path, answer.shownOutput().trimmed());
        co_return probe;
    }
    // An owner that went meanwhile gets no verdict, so that its caller touches nothing of it.
    if (owner && !guard)
        co_return AdbProbe{};
    probe.isAdb = true;
    probe.versionLine = firstLine;
    const AdbCommand mdns = AdbCommands::mdnsCheck();
    const CommandResult mdnsAnswer = co_await Adb::run(path, mdns.arguments, mdns.timeoutSeconds, options());
    if (owner && !guard)
        co_return AdbProbe{};
    probe.abilities = AdbAbilities::fromAnswers(answer.output, mdnsAnswer.output);
    co_return probe;
}

QString AdbProbe::description() const
{
    QStringList parts;
    parts << (abilities.version ? tr("Version %1").arg(abilities.version->toString()) : versionLine);
    parts << (abilities.canPair ? tr("pairs over Wi-Fi") : tr("USB only: cannot pair"));
    parts << (abilities.canDiscover ? tr("finds screens itself") : tr("finds screens through Avahi"));
    return parts.join(QStringLiteral(" · "));
}
