#include "settings/adbchoice.h"

#include "adb/adbprobe.h"
#include "adb/adbrunner.h"
#include "base/messages.h"

#include <QFileInfo>

namespace {

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

AdbChoice::AdbChoice(Preferences *preferences, QStringList candidates, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_candidates(std::move(candidates))
{
    find();
}

void AdbChoice::find()
{
    const std::optional<QString> &chosen = m_preferences->adbPath();
    m_path = chosen && isExecutableFile(*chosen) ? chosen : Adb::locate(m_candidates);
}

QCoro::Task<QString> AdbChoice::choose(QString filePath)
{
    // Only an executable file is run at all.
    if (!isExecutableFile(filePath))
        co_return Messages::notAnAdb(filePath);
    // The probe's children die with the choice, and the probe then ends.
    const AdbProbe probe = co_await AdbProbe::run(filePath, this);
    if (!probe.isAdb)
        co_return probe.refusal;
    m_preferences->setAdbPath(filePath);
    find();
    Q_EMIT pathChanged();
    co_return QString();
}

void AdbChoice::useFound()
{
    m_preferences->setAdbPath(std::nullopt);
    find();
    Q_EMIT pathChanged();
}
