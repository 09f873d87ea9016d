#include "setup/provisioningrun.h"

#include "setup/messages.h"
#include "setup/setupmodel.h"
#include "setup/sha256.h"
#include "setup/stepverdicts.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QJsonArray>

namespace {

const QString cancelledDetail = QStringLiteral("Cancelled");

QString isoUtc(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

ProvisioningRun::ProvisioningRun(SetupModel *model, Inputs inputs)
    : QObject(model)
    , m_model(model)
    , m_inputs(std::move(inputs))
    , m_steps(Steps::fresh())
    , m_heading(m_inputs.screen.label)
    , m_queuedAt(QDateTime::currentDateTimeUtc())
{
    m_facts.adbSerial = m_inputs.screen.adbSerial;
}

ProvisioningRun::~ProvisioningRun() = default;

std::optional<int> ProvisioningRun::runningStep() const
{
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        if (m_steps[i].state == StepState::running)
            return int(i);
    }
    return std::nullopt;
}

void ProvisioningRun::start()
{
    if (m_state != State::queued)
        return;
    m_state = State::running;
    m_startedAt = QDateTime::currentDateTimeUtc();
    Q_EMIT stateChanged();
    provision();
}

void ProvisioningRun::cancel()
{
    if (m_state == State::finished)
        return;
    m_cancellation.cancel();
    // A queued run has nothing to stop; a running one notices at its next resumption, once
    // its adb child or download has been ended.
    if (m_state == State::queued)
        stopped();
}

bool ProvisioningRun::stopped()
{
    if (m_state == State::finished)
        return true;
    if (!m_cancellation.isCancelled())
        return false;
    const std::optional<int> running = runningStep();
    // A run cancelled before its first step still shows where it stopped.
    int position = running.value_or(0);
    if (!running) {
        for (qsizetype i = 0; i < m_steps.size(); ++i) {
            if (m_steps[i].state == StepState::pending) {
                position = int(i);
                break;
            }
        }
    }
    setStep(position, StepState::failed, cancelledDetail);
    finish(Messages::cancelled, false);
    return true;
}

void ProvisioningRun::setStep(int position, StepState state, const QString &detail)
{
    if (position < 0 || position >= m_steps.size())
        return;
    m_steps[position].state = state;
    if (!detail.isEmpty())
        m_steps[position].detail = detail;
    Q_EMIT stepsChanged();
}

void ProvisioningRun::appendLog(const QString &text)
{
    m_log += text;
    if (!text.endsWith(QLatin1Char('\n')))
        m_log += QLatin1Char('\n');
    Q_EMIT logChanged();
}

void ProvisioningRun::setHeading(const QString &heading)
{
    if (m_heading == heading)
        return;
    m_heading = heading;
    Q_EMIT headingChanged();
}

void ProvisioningRun::fail(int position, const QString &message)
{
    setStep(position, StepState::failed, message);
    finish(message, false);
}

void ProvisioningRun::finish(const QString &message, bool success)
{
    if (m_state == State::finished)
        return;
    m_resultMessage = message;
    m_succeeded = success;
    Q_EMIT resultChanged();
    m_state = State::finished;
    m_finishedAt = QDateTime::currentDateTimeUtc();
    if (!m_startedAt.isValid())
        m_startedAt = m_finishedAt;
    Q_EMIT stateChanged();
    Q_EMIT finished();
}

QString ProvisioningRun::echoLine(const AdbCommand &command)
{
    QStringList shown = command.arguments;
    // The pairing code is a secret of the moment: never in the transcript, whether it goes
    // as an argument or on standard input.
    if (shown.size() >= 3 && shown[0] == QLatin1String("pair"))
        shown[2] = QString(shown[2].size(), QLatin1Char('*'));
    if (!command.input.isEmpty())
        shown << QString(QString::fromUtf8(command.input).trimmed().size(), QLatin1Char('*'));
    return QStringLiteral("$ adb ") + shown.join(QLatin1Char(' '));
}

QCoro::Task<CommandResult> ProvisioningRun::adb(AdbCommand command)
{
    if (!m_model || !m_model->adbPath())
        co_return CommandResult{CommandResult::launchFailed, Messages::adbNotFound};
    QPointer<ProvisioningRun> self(this);
    appendLog(echoLine(command));
    const SetupModel::Timings &timings = m_model->timings();
    RunOptions options;
    options.killGrace = timings.killGrace;
    options.input = command.input;
    options.cancellation = &m_cancellation;
    const bool pairing = command.arguments.value(0) == QLatin1String("pair");
    CommandResult result = co_await Adb::run(*m_model->adbPath(), command.arguments,
                                             command.timeoutSeconds * timings.timeLimitScale, std::move(options));
    if (pairing)
        result.output = AdbText::withoutPairingPrompt(result.output);
    if (self && !result.output.isEmpty())
        appendLog(result.output);
    co_return result;
}

QCoro::Task<std::optional<CommandResult>> ProvisioningRun::read(AdbCommand command)
{
    QPointer<ProvisioningRun> self(this);
    const CommandResult result = co_await adb(std::move(command));
    if (!self || stopped())
        co_return std::nullopt;
    if (const std::optional<QString> problem = StepVerdicts::failedRead(result)) {
        fail(Steps::check, *problem);
        co_return std::nullopt;
    }
    co_return result;
}

QCoro::Task<std::optional<OwnerState>> ProvisioningRun::readOwners(QString serial)
{
    QPointer<ProvisioningRun> self(this);
    const std::optional<CommandResult> owners = co_await read(AdbCommands::listOwners(serial));
    if (!self || !owners)
        co_return std::nullopt;
    if (!OwnerChecks::listOwnersUnsupported(owners->output))
        co_return OwnerChecks::fromListOwners(owners->output, AdbCommands::packageName);
    // Android 7-11 have no list-owners and say so with exit status 0; their device
    // policy dump names the owners on every release.
    const std::optional<CommandResult> dump = co_await read(AdbCommands::dumpDevicePolicy(serial));
    if (!self || !dump)
        co_return std::nullopt;
    co_return OwnerChecks::fromDevicePolicyDump(dump->output, AdbCommands::packageName);
}

QCoro::Task<> ProvisioningRun::provision()
{
    QPointer<ProvisioningRun> self(this);
    QString serial;
    if (!co_await pairAndConnect(&serial) || !self)
        co_return;
    if (!co_await identify(serial) || !self)
        co_return;
    OwnerState owners;
    if (!co_await checkScreen(serial, &owners) || !self)
        co_return;
    const std::optional<QString> apkPath = co_await getApp();
    if (!self || !apkPath)
        co_return;
    if (!co_await installApp(serial, *apkPath) || !self)
        co_return;
    if (!co_await makeDeviceOwner(serial, owners.alreadyOwner) || !self)
        co_return;
    if (!co_await turnOffPlayProtect(serial) || !self)
        co_return;
    if (!co_await verify(serial) || !self)
        co_return;
    co_await startApp(serial);
}

QCoro::Task<bool> ProvisioningRun::pairAndConnect(QString *serialOut)
{
    QPointer<ProvisioningRun> self(this);
    const Screen &screen = m_inputs.screen;
    if (stopped())
        co_return false;
    if (screen.adbSerial) {
        setStep(Steps::pair, StepState::done, QStringLiteral("Already connected"));
        *serialOut = *screen.adbSerial;
        co_return true;
    }

    const std::optional<QString> pairAddress =
        m_inputs.manualPairAddress ? m_inputs.manualPairAddress : screen.pairingAddress;
    bool justPaired = false;
    if (!m_inputs.pairingCode.isEmpty() && pairAddress) {
        setStep(Steps::pair, StepState::running);
        const CommandResult paired = co_await adb(AdbCommands::pair(*pairAddress, m_inputs.pairingCode));
        if (!self || stopped())
            co_return false;
        const StepVerdicts::Verdict verdict = StepVerdicts::pairing(paired);
        if (verdict.failed()) {
            fail(Steps::pair, verdict.message);
            co_return false;
        }
        setStep(Steps::pair, StepState::done);
        justPaired = true;
    } else {
        setStep(Steps::pair, StepState::done, QStringLiteral("Already paired"));
    }

    setStep(Steps::connect, StepState::running);
    std::optional<QString> connectAddress =
        m_inputs.manualConnectAddress ? m_inputs.manualConnectAddress : screen.connectAddress;
    QString serial;
    // The connect port is only advertised once pairing is done: ask discovery again. Right
    // after pairing it usually is there already, so the first look does not wait.
    if (justPaired && !connectAddress) {
        co_await lookForConnectPort(&connectAddress, &serial);
        if (!self || stopped())
            co_return false;
    }
    for (int attempt = 0; attempt < 10 && !connectAddress && serial.isEmpty() && m_model; ++attempt) {
        co_await sleepUnlessCancelled(m_model->timings().attemptDelay, &m_cancellation);
        if (!self || stopped())
            co_return false;
        co_await lookForConnectPort(&connectAddress, &serial);
        if (!self || stopped())
            co_return false;
    }
    if (serial.isEmpty()) {
        if (!connectAddress) {
            fail(Steps::connect, Messages::noConnectPort);
            co_return false;
        }
        const CommandResult connected = co_await adb(AdbCommands::connect(*connectAddress));
        if (!self || stopped())
            co_return false;
        const StepVerdicts::Verdict verdict = StepVerdicts::connecting(connected, *connectAddress);
        if (verdict.failed()) {
            fail(Steps::connect, verdict.message);
            co_return false;
        }
        serial = *connectAddress;
    }
    *serialOut = serial;
    co_return true;
}

QCoro::Task<> ProvisioningRun::lookForConnectPort(std::optional<QString> *connectAddress, QString *serial)
{
    QPointer<ProvisioningRun> self(this);
    if (!m_model)
        co_return;
    co_await m_model->refresh();
    if (!self || !m_model)
        co_return;
    const std::optional<Screen> found = m_model->screen(m_inputs.screen.id);
    *connectAddress = found ? found->connectAddress : std::nullopt;
    if (found && found->adbSerial)
        *serial = *found->adbSerial;
}

QCoro::Task<bool> ProvisioningRun::identify(QString serial)
{
    QPointer<ProvisioningRun> self(this);
    m_facts.adbSerial = serial;
    // Waiting for the device is the end of connecting, also for a screen that needed none.
    setStep(Steps::connect, StepState::running);
    // A wait that runs out is not fatal: the reads below tell whether the screen answers.
    co_await adb(AdbCommands::waitForDevice(serial));
    if (!self || stopped())
        co_return false;
    setStep(Steps::connect, StepState::done, serial);
    setStep(Steps::check, StepState::running);
    const std::optional<CommandResult> model = co_await read(AdbCommands::getProperty(serial, QStringLiteral("ro.product.model")));
    if (!self || !model)
        co_return false;
    const std::optional<CommandResult> version =
        co_await read(AdbCommands::getProperty(serial, QStringLiteral("ro.build.version.release")));
    if (!self || !version)
        co_return false;
    const std::optional<CommandResult> serialNumber =
        co_await read(AdbCommands::getProperty(serial, QStringLiteral("ro.serialno")));
    if (!self || !serialNumber)
        co_return false;
    m_facts.model = model->output;
    m_facts.android = version->output;
    if (!serialNumber->output.isEmpty())
        m_facts.serialNumber = serialNumber->output;
    setHeading(model->output + QStringLiteral(" \u2022 Android ") + version->output);
    co_return true;
}

QCoro::Task<bool> ProvisioningRun::checkScreen(QString serial, OwnerState *ownersOut)
{
    QPointer<ProvisioningRun> self(this);
    const std::optional<OwnerState> owners = co_await readOwners(serial);
    if (!self || !owners)
        co_return false;
    const std::optional<CommandResult> accounts = co_await read(AdbCommands::listAccounts(serial));
    if (!self || !accounts)
        co_return false;
    if (owners->hasOtherOwner()) {
        appendLog(QStringLiteral("Other owners: ") + owners->otherOwners.join(QStringLiteral(", ")));
        fail(Steps::check, Messages::anotherOwner);
        co_return false;
    }
    const int accountCount = OwnerChecks::countAccounts(accounts->output);
    if (!owners->alreadyOwner && accountCount >= 1) {
        fail(Steps::check, Messages::accountsPresent(accountCount));
        co_return false;
    }
    if (!owners->alreadyOwner) {
        // Android refuses a device owner while a work profile, Secure Folder or guest
        // exists; say so now rather than after installing.
        const std::optional<CommandResult> users = co_await read(AdbCommands::listUsers(serial));
        if (!self || !users)
            co_return false;
        if (OwnerChecks::countUsers(users->output) > 1) {
            fail(Steps::check, Messages::extraUsers);
            co_return false;
        }
    }
    setStep(Steps::check, StepState::done,
            m_facts.model.value_or(QString()) + QStringLiteral(", Android ") + m_facts.android.value_or(QString())
                + (owners->alreadyOwner ? QStringLiteral(", Tessary is already device owner")
                                        : QStringLiteral(", no accounts")));
    *ownersOut = *owners;
    co_return true;
}

QCoro::Task<std::optional<QString>> ProvisioningRun::getApp()
{
    QPointer<ProvisioningRun> self(this);
    setStep(Steps::getApp, StepState::running);
    if (m_inputs.apkSource == ApkSource::published) {
        // Arguments as named locals: GCC 12 mishandles temporaries inside a co_await expression.
        std::function<void(const QString &)> log = [self](const QString &line) {
            if (self)
                self->appendLog(line);
        };
        const QPointer<Cancellation> cancellation(&m_cancellation);
        QCoro::Task<PublishedApk> fetching = m_model->apkFetcher()->fetch(m_inputs.serverURL, std::move(log), cancellation);
        const PublishedApk apk = co_await fetching;
        if (!self || stopped())
            co_return std::nullopt;
        if (!apk.ok()) {
            fail(Steps::getApp, Messages::downloadPrefix + apk.errorDescription);
            co_return std::nullopt;
        }
        m_apk.version = apk.version;
        m_apk.fileName = QFileInfo(apk.filePath).fileName();
        if (!apk.sha256.isEmpty())
            m_apk.sha256 = apk.sha256;
        setStep(Steps::getApp, StepState::done, QStringLiteral("Version ") + apk.version);
        co_return apk.filePath;
    }
    if (!m_inputs.localApk) {
        fail(Steps::getApp, Messages::chooseApkFirst);
        co_return std::nullopt;
    }
    const QString path = *m_inputs.localApk;
    m_apk.fileName = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        fail(Steps::getApp, Messages::localApkMissing(path));
        co_return std::nullopt;
    }
    // The history records what was installed; a local file is hashed as it is now.
    QFuture<std::optional<QString>> hashing = QtConcurrent::run([path] {
        std::optional<QString> digest = Sha256::ofFile(path);
        Sha256::releaseThreadState();
        return digest;
    });
    m_apk.sha256 = co_await hashing;
    if (!self || stopped())
        co_return std::nullopt;
    setStep(Steps::getApp, StepState::done, m_apk.fileName);
    co_return path;
}

QCoro::Task<bool> ProvisioningRun::installApp(QString serial, QString apkPath)
{
    QPointer<ProvisioningRun> self(this);
    setStep(Steps::install, StepState::running);
    const CommandResult installed = co_await adb(AdbCommands::install(serial, apkPath));
    if (!self || stopped())
        co_return false;
    const StepVerdicts::Verdict verdict = StepVerdicts::installing(installed);
    if (verdict.failed()) {
        fail(Steps::install, verdict.message);
        co_return false;
    }
    setStep(Steps::install, verdict.state, verdict.message);
    co_return true;
}

QCoro::Task<bool> ProvisioningRun::makeDeviceOwner(QString serial, bool alreadyOwner)
{
    QPointer<ProvisioningRun> self(this);
    setStep(Steps::deviceOwner, StepState::running);
    if (alreadyOwner) {
        setStep(Steps::deviceOwner, StepState::done, QStringLiteral("Already device owner"));
        co_return true;
    }
    // Clears a half-finished earlier attempt; refused for non-test admins, which is fine.
    co_await adb(AdbCommands::removeActiveAdmin(serial));
    if (!self || stopped())
        co_return false;
    const CommandResult owner = co_await adb(AdbCommands::setDeviceOwner(serial));
    if (!self || stopped())
        co_return false;
    const StepVerdicts::Verdict verdict = StepVerdicts::makingOwner(owner);
    if (verdict.failed()) {
        fail(Steps::deviceOwner, verdict.message);
        co_return false;
    }
    setStep(Steps::deviceOwner, StepState::done);
    co_return true;
}

QCoro::Task<bool> ProvisioningRun::turnOffPlayProtect(QString serial)
{
    QPointer<ProvisioningRun> self(this);
    setStep(Steps::playProtect, StepState::running);
    const std::pair<QString, QString> settings[] = {
        {QStringLiteral("package_verifier_enable"), QStringLiteral("0")},
        {QStringLiteral("verifier_verify_adb_installs"), QStringLiteral("0")},
        {QStringLiteral("package_verifier_user_consent"), QStringLiteral("-1")},
    };
    for (const auto &[key, value] : settings) {
        const CommandResult written = co_await adb(AdbCommands::putGlobalSetting(serial, key, value));
        if (!self || stopped())
            co_return false;
        if (!StepVerdicts::settingWritten(written)) {
            appendLog(QStringLiteral("Tessary is installed and is device owner; only the Play Protect prompt "
                                     "could not be turned off."));
            fail(Steps::playProtect, Messages::playProtectFailed);
            co_return false;
        }
    }
    setStep(Steps::playProtect, StepState::done);
    co_return true;
}

QCoro::Task<bool> ProvisioningRun::verify(QString serial)
{
    QPointer<ProvisioningRun> self(this);
    // "Success" from set-device-owner is not proof on every release.
    setStep(Steps::verify, StepState::running);
    const CommandResult owners = co_await adb(AdbCommands::listOwners(serial));
    if (!self || stopped())
        co_return false;
    const auto failedRead = [&](const CommandResult &result) {
        const std::optional<QString> problem = StepVerdicts::failedRead(result);
        if (problem)
            fail(Steps::verify, *problem);
        return problem.has_value();
    };
    if (failedRead(owners))
        co_return false;
    OwnerState verified;
    if (OwnerChecks::listOwnersUnsupported(owners.output)) {
        const CommandResult dump = co_await adb(AdbCommands::dumpDevicePolicy(serial));
        if (!self || stopped())
            co_return false;
        if (failedRead(dump))
            co_return false;
        verified = OwnerChecks::fromDevicePolicyDump(dump.output, AdbCommands::packageName);
    } else {
        verified = OwnerChecks::fromListOwners(owners.output, AdbCommands::packageName);
    }
    if (!verified.alreadyOwner) {
        fail(Steps::verify, Messages::notOwnerAfterAll);
        co_return false;
    }
    setStep(Steps::verify, StepState::done, QStringLiteral("Tessary is device owner"));
    co_return true;
}

QCoro::Task<> ProvisioningRun::startApp(QString serial)
{
    QPointer<ProvisioningRun> self(this);
    setStep(Steps::start, StepState::running);
    const CommandResult started = co_await adb(AdbCommands::startApp(serial));
    if (!self || stopped())
        co_return;
    const StepVerdicts::Verdict verdict = StepVerdicts::starting(started);
    setStep(Steps::start, verdict.state, verdict.message);
    finish(Messages::success, true);
}

QJsonObject ProvisioningRun::historyEntry() const
{
    QJsonArray steps;
    for (const Step &step : m_steps) {
        steps.append(QJsonObject{{QStringLiteral("title"), step.title},
                                 {QStringLiteral("state"), stepStateName(step.state)},
                                 {QStringLiteral("detail"), step.detail}});
    }
    return {
        {QStringLiteral("started"), isoUtc(m_startedAt)},
        {QStringLiteral("finished"), isoUtc(m_finishedAt)},
        {QStringLiteral("screen"), m_heading},
        {QStringLiteral("adbSerial"), optionalText(m_facts.adbSerial)},
        {QStringLiteral("serialNumber"), optionalText(m_facts.serialNumber)},
        {QStringLiteral("model"), optionalText(m_facts.model)},
        {QStringLiteral("android"), optionalText(m_facts.android)},
        {QStringLiteral("apkSource"),
         m_inputs.apkSource == ApkSource::published ? QStringLiteral("published") : QStringLiteral("local")},
        {QStringLiteral("apkVersion"), optionalText(m_apk.version)},
        {QStringLiteral("apkFile"), m_apk.fileName.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(m_apk.fileName)},
        {QStringLiteral("apkSha256"), optionalText(m_apk.sha256)},
        {QStringLiteral("success"), m_succeeded},
        {QStringLiteral("message"), m_resultMessage.value_or(QString())},
        {QStringLiteral("steps"), steps},
        {QStringLiteral("log"), m_log},
    };
}
