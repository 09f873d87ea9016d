#include "support/testenvironment.h"

#include "adb/adbrunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace TestEnvironment {

namespace {
QTemporaryDir &root()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace

QString isolate()
{
    const QString base = root().path();
    for (const char *folder : {"home", "config", "data", "cache"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(folder));
    qputenv("HOME", (base + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (base + QStringLiteral("/cache")).toLocal8Bit());
    qunsetenv("ANDROID_HOME");
    // Never the machine's own Avahi: a bus that is not there makes the browser unavailable
    // at once. Tests of the browser give it a private bus of their own.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", (QStringLiteral("unix:path=") + base + QStringLiteral("/no-system-bus")).toLocal8Bit());
    qunsetenv("ANDROID_SDK_ROOT");
    return base;
}

QString freshFolder(const QString &name)
{
    const QString path = root().path() + QStringLiteral("/") + name + QLatin1Char('-')
                         + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(path);
    return path;
}

QStringList adbCandidates() { return Adb::sdkCandidatePaths(); }

} // namespace TestEnvironment
