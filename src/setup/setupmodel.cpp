#include "setup/setupmodel.h"

#include "setup/messages.h"
#include "setup/preferences.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings preferences()
{
    return QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup"));
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The operator's chosen adb first, then the usual places.
std::optional<QString> findAdb()
{
    if (const std::optional<QString> chosen = Preferences::adbPath(); chosen && isExecutableFile(*chosen))
        return chosen;
    return Adb::locate();
}

} // namespace

QString SetupModel::defaultServerURL() { return QStringLiteral(TESSARY_DEFAULT_SERVER_URL); }

QString SetupModel::apkCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/TessarySetup");
}

SetupModel::SetupModel(QObject *parent)
    : QObject(parent)
    , m_adbPath(findAdb())
    , m_network(new QNetworkAccessManager(this))
{
    const QVariant stored = preferences().value(serverURLKey);
    // An empty stored text is the operator's choice and is kept as it is.
    m_serverURL = stored.isValid() ? stored.toString() : defaultServerURL();

    m_apkSource = Preferences::apkSource();
    m_localApk = Preferences::localApkPath();
    // A file moved or deleted since the last session: fall back rather than fail a run.
    if (m_localApk && !QFileInfo(*m_localApk).isFile()) {
        m_missingLocalApk = std::exchange(m_localApk, std::nullopt);
        m_apkSource = ApkSource::published;
    }
}

SetupModel::~SetupModel() = default;

void SetupModel::setServerURL(const QString &url)
{
    useServerURLWithoutStoring(url);
    preferences().setValue(serverURLKey, url);
}

void SetupModel::useServerURLWithoutStoring(const QString &url)
{
    if (m_serverURL == url)
        return;
    m_serverURL = url;
    Q_EMIT serverURLChanged();
}

void SetupModel::setApkSource(ApkSource source)
{
    if (m_apkSource == source)
        return;
    m_apkSource = source;
    Preferences::setApkSource(source);
    Q_EMIT apkSourceChanged();
}

void SetupModel::setLocalApk(const std::optional<QString> &filePath)
{
    if (m_localApk == filePath)
        return;
    m_localApk = filePath;
    Preferences::setLocalApkPath(filePath);
    Q_EMIT localApkChanged();
}

bool SetupModel::chooseLocalApk(const QString &filePath)
{
    if (filePath.isEmpty() || QFileInfo(filePath).suffix().toLower() != QLatin1String("apk"))
        return false;
    setLocalApk(filePath);
    setApkSource(ApkSource::localFile);
    return true;
}

QString SetupModel::setAdbPath(const QString &filePath)
{
    if (!isExecutableFile(filePath))
        return Messages::notAnAdb(filePath);
    Preferences::setAdbPath(filePath);
    const bool hadAdb = m_adbPath.has_value();
    m_adbPath = findAdb();
    Q_EMIT adbPathChanged();
    // A loop that found no adb has ended; one that is running picks the new path up.
    if (m_discoveryStarted && !hadAdb)
        discoveryLoop();
    return {};
}

void SetupModel::setScreens(const QList<Screen> &screens)
{
    if (m_screens == screens)
        return;
    m_screens = screens;
    Q_EMIT screensChanged();
}

void SetupModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void SetupModel::setResult(const QString &message, bool success)
{
    m_resultMessage = message;
    Q_EMIT resultMessageChanged();
    m_resultIsSuccess = success;
    Q_EMIT resultIsSuccessChanged();
}

void SetupModel::setActiveScreenLabel(const std::optional<QString> &label)
{
    if (m_activeScreenLabel == label)
        return;
    m_activeScreenLabel = label;
    Q_EMIT activeScreenLabelChanged();
}

void SetupModel::setAdbWarning(const QString &warning)
{
    if (m_adbWarning == warning)
        return;
    m_adbWarning = warning;
    Q_EMIT adbWarningChanged();
}

void SetupModel::setStep(int position, StepState state, const QString &detail)
{
    if (position < 0 || position >= m_steps.size())
        return;
    m_steps[position].state = state;
    Q_EMIT stepsChanged();
    if (!detail.isEmpty()) {
        m_steps[position].detail = detail;
        Q_EMIT stepsChanged();
    }
}

void SetupModel::fail(int position, const QString &message)
{
    setStep(position, StepState::failed, message);
    setResult(message, false);
    setBusy(false);
}

void SetupModel::appendLog(const QString &text)
{
    m_log += text;
    if (!text.endsWith(QLatin1Char('\n')))
        m_log += QLatin1Char('\n');
    Q_EMIT logChanged();
}

QString SetupModel::echoLine(const QStringList &arguments)
{
    QStringList shown = arguments;
    // The pairing code is a secret of the moment: never in the transcript.
    if (shown.size() >= 3 && shown[0] == QLatin1String("pair"))
        shown[2] = QString(shown[2].size(), QLatin1Char('*'));
    return QStringLiteral("$ adb ") + shown.join(QLatin1Char(' '));
}

QCoro::Task<CommandResult> SetupModel::adb(AdbCommand command)
{
    return adb(std::move(command.arguments), command.timeoutSeconds);
}

QCoro::Task<CommandResult> SetupModel::adb(QStringList arguments, double timeoutSeconds)
{
    if (!m_adbPath)
        co_return CommandResult{CommandResult::launchFailed, QStringLiteral("adb not found")};
    appendLog(echoLine(arguments));
    QPointer<SetupModel> self(this);
    const CommandResult result =
        co_await Adb::run(*m_adbPath, arguments, timeoutSeconds, m_timings.killGrace);
    if (self && !result.output.isEmpty())
        appendLog(result.output);
    co_return result;
}
