#include "setup/preferences.h"

#include <QSettings>

namespace Preferences {

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup"));
}

std::optional<QString> optionalText(const QString &key)
{
    const QVariant value = store().value(key);
    if (!value.isValid() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

void setOptionalText(const QString &key, const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        store().setValue(key, *text);
    else
        store().remove(key);
}

} // namespace

QString serverURL()
{
    const QVariant stored = store().value(serverURLKey);
    return stored.isValid() ? stored.toString() : QStringLiteral(TESSARY_DEFAULT_SERVER_URL);
}

void setServerURL(const QString &url) { store().setValue(serverURLKey, url); }

ApkSource apkSource()
{
    return ApkSources::fromText(store().value(apkSourceKey).toString()).value_or(ApkSource::published);
}

void setApkSource(ApkSource source) { store().setValue(apkSourceKey, ApkSources::text(source)); }

std::optional<QString> localApkPath() { return optionalText(localApkPathKey); }

void setLocalApkPath(const std::optional<QString> &path) { setOptionalText(localApkPathKey, path); }

std::optional<QString> adbPath() { return optionalText(adbPathKey); }

void setAdbPath(const std::optional<QString> &path) { setOptionalText(adbPathKey, path); }

int maxParallelRuns()
{
    bool ok = false;
    const int runs = store().value(maxParallelRunsKey).toInt(&ok);
    return ok && runs >= 1 ? runs : defaultMaxParallelRuns;
}

void setMaxParallelRuns(int runs) { store().setValue(maxParallelRunsKey, qMax(1, runs)); }

} // namespace Preferences
