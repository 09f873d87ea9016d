#include "settings/preferences.h"

#include "server/serveraddress.h"

#include <QSettings>

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup"));
}

std::optional<QString> optionalText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace

Preferences Preferences::load(Mode mode)
{
    const QSettings settings = store();
    Preferences preferences(mode);
    const QVariant url = settings.value(serverURLKey);
    preferences.m_serverURL = url.isValid() ? url.toString() : QStringLiteral(TESSARY_DEFAULT_SERVER_URL);
    preferences.m_apkSource =
        ApkSources::fromText(settings.value(apkSourceKey).toString()).value_or(ApkSource::published);
    preferences.m_localApkPath = optionalText(settings, localApkPathKey);
    preferences.m_adbPath = optionalText(settings, adbPathKey);
    bool ok = false;
    const int runs = settings.value(maxParallelRunsKey).toInt(&ok);
    preferences.m_maxParallelRuns = ok && runs >= 1 ? runs : defaultMaxParallelRuns;
    // Only the two words it writes count; anything else is no choice.
    const QString folded = settings.value(instructionsFoldedKey).toString();
    if (folded == QLatin1String("true") || folded == QLatin1String("false"))
        preferences.m_instructionsFolded = folded == QLatin1String("true");
    return preferences;
}

void Preferences::write(const QString &key, const std::optional<QString> &text) const
{
    if (m_mode == Mode::readOnly)
        return;
    QSettings settings = store();
    if (text)
        settings.setValue(key, *text);
    else
        settings.remove(key);
}

void Preferences::setServerURL(const QString &url)
{
    m_serverURL = url;
    write(serverURLKey, ServerAddress::withoutPassword(url));
}

void Preferences::dropPasswordFromStoredServerURL() const
{
    if (m_mode == Mode::readOnly)
        return;
    const QVariant stored = store().value(serverURLKey);
    if (!stored.isValid())
        return;
    const QString without = ServerAddress::withoutPassword(stored.toString());
    if (without != stored.toString())
        write(serverURLKey, without);
}

void Preferences::setApkSource(ApkSource source)
{
    m_apkSource = source;
    write(apkSourceKey, ApkSources::text(source));
}

void Preferences::setLocalApkPath(const std::optional<QString> &path)
{
    m_localApkPath = path && !path->isEmpty() ? path : std::nullopt;
    write(localApkPathKey, m_localApkPath);
}

void Preferences::setAdbPath(const std::optional<QString> &path)
{
    m_adbPath = path && !path->isEmpty() ? path : std::nullopt;
    write(adbPathKey, m_adbPath);
}

void Preferences::setInstructionsFolded(bool folded)
{
    m_instructionsFolded = folded;
    write(instructionsFoldedKey, folded ? QStringLiteral("true") : QStringLiteral("false"));
}

void Preferences::setMaxParallelRuns(int runs)
{
    m_maxParallelRuns = qMax(1, runs);
    write(maxParallelRunsKey, QString::number(m_maxParallelRuns));
}
