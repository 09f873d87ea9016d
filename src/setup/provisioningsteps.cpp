#include "setup/provisioningsteps.h"

#include "adb/signalwait.h"
#include "setup/messages.h"
#include "setup/portprobe.h"
#include "setup/sha256.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

using StepVerdicts::Reason;
using StepVerdicts::Verdict;

StepContext::StepContext(ProvisioningRun *run, RunInputs inputs, RunEnvironment environment,
                         Cancellation *cancellation)
    : m_run(run)
    , m_inputs(std::move(inputs))
    , m_environment(std::move(environment))
    , m_cancellation(cancellation)
{
}

QCoro::Task<CommandResult> StepContext::adb(AdbCommand command)
{
    if (!m_run)
        co_return CommandResult{CommandResult::Ending::cut, -1, {}, 0};
    QPointer<ProvisioningRun> run = m_run;
    AdbChannel::LogSink log = [run](const QString &text) {
        if (run)
            run->appendLog(text);
    };
    // Named locals: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<CommandResult> running = m_environment.adb.run(std::move(command), run, m_cancellation, std::move(log));
    co_return co_await running;
}

void StepContext::log(const QString &text)
{
    if (m_run)
        m_run->appendLog(text);
}

void StepContext::setHeading(const QString &heading)
{
    if (m_run)
        m_run->setHeading(heading);
}

void StepContext::setStep(int position, StepState state, const QString &detail)
{
    if (m_run)
        m_run->setStep(position, state, detail);
}

namespace ProvisioningSteps {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("ProvisioningSteps", text); }

Verdict cancelledVerdict() { return Verdict::failure(Reason::cancelled, Messages::cancelled); }

// After pairing the connect port is advertised anew: a fresh discovery pass looks for it, or
// for the connection adb made by itself.
QCoro::Task<> lookForConnectPort(StepContext &context, std::optional<QString> *connectAddress, QString *serial)
{
    const auto &lookUp = context.environment().lookUpScreen;
    if (!lookUp)
        co_return;
    QCoro::Task<std::optional<Screen>> looking = lookUp(context.inputs().screen.id);
    const std::optional<Screen> found = co_await looking;
    *connectAddress = found ? found->connectAddress : std::nullopt;
    if (found && found->adbSerial)
        *serial = *found->adbSerial;
}

} // namespace

QCoro::Task<Verdict> pair(StepContext &context)
{
    const RunInputs &inputs = context.inputs();
    if (inputs.screen.adbSerial) {
        context.serial = *inputs.screen.adbSerial;
        co_return Verdict::done(tr("Already connected"));
    }
    const std::optional<QString> pairAddress =
        inputs.manualPairAddress ? inputs.manualPairAddress : inputs.screen.pairingAddress;
    if (inputs.pairingCode.isEmpty() || !pairAddress)
        co_return Verdict::done(tr("Already paired"));
    const CommandResult paired = co_await context.adb(AdbCommands::pair(*pairAddress, inputs.pairingCode));
    std::optional<bool> listening;
    if (StepVerdicts::pairingNeedsALook(paired) && !context.cancelled()) {
        QCoro::Task<bool> looking = PortProbe::isListening(*pairAddress, context.environment().timings.portLook);
        listening = co_await looking;
        context.log(*listening ? QStringLiteral("%1 accepts connections: the code was refused.").arg(*pairAddress)
                               : QStringLiteral("Nothing accepts connections at %1.").arg(*pairAddress));
    }
    co_return StepVerdicts::pairing(paired, *pairAddress, listening);
}

QCoro::Task<Verdict> connect(StepContext &context)
{
    const RunInputs &inputs = context.inputs();
    if (context.serial.isEmpty()) {
        const bool justPaired = !inputs.pairingCode.isEmpty()
                                && (inputs.manualPairAddress || inputs.screen.pairingAddress);
        std::optional<QString> connectAddress =
            inputs.manualConnectAddress ? inputs.manualConnectAddress : inputs.screen.connectAddress;
        QString serial;
        // Right after pairing the port is usually there already, so the first look does not wait.
        if (justPaired && !connectAddress)
            co_await lookForConnectPort(context, &connectAddress, &serial);
        for (int attempt = 0; attempt < 10 && !connectAddress && serial.isEmpty(); ++attempt) {
            if (context.cancelled())
                co_return cancelledVerdict();
            SignalWait pause(context.cancellation(), &Cancellation::cancelled, context.environment().timings.attemptDelay);
            co_await pause;
            if (context.cancelled())
                co_return cancelledVerdict();
            co_await lookForConnectPort(context, &connectAddress, &serial);
        }
        if (context.cancelled())
            co_return cancelledVerdict();
        if (serial.isEmpty()) {
            if (!connectAddress)
                co_return StepVerdicts::noConnectPort();
            const CommandResult connected = co_await context.adb(AdbCommands::connect(*connectAddress));
            const Verdict verdict = StepVerdicts::connecting(connected, *connectAddress);
            if (verdict.failed())
                co_return verdict;
            serial = *connectAddress;
        }
        context.serial = serial;
    }
    context.facts.adbSerial = context.serial;
    // A wait that runs out is not fatal: the reads of the check tell whether the screen answers.
    co_await context.adb(AdbCommands::waitForDevice(context.serial));
    co_return Verdict::done(context.serial);
}

QCoro::Task<OwnersRead> readOwners(StepContext &context)
{
    const CommandResult owners = co_await context.adb(AdbCommands::listOwners(context.serial));
    if (const std::optional<Verdict> failed = StepVerdicts::failedAnswer(owners))
        co_return OwnersRead{std::nullopt, *failed};
    if (!OwnerChecks::listOwnersUnsupported(owners.output))
        co_return OwnersRead{OwnerChecks::fromListOwners(owners.output, AdbCommands::packageName), {}};
    // Android 7-11 have no list-owners and say so with exit status 0; their device policy dump
    // names the owners on every release.
    const CommandResult dump = co_await context.adb(AdbCommands::dumpDevicePolicy(context.serial));
    if (const std::optional<Verdict> failed = StepVerdicts::failedAnswer(dump))
        co_return OwnersRead{std::nullopt, *failed};
    co_return OwnersRead{OwnerChecks::fromDevicePolicyDump(dump.output, AdbCommands::packageName), {}};
}

QCoro::Task<Verdict> check(StepContext &context)
{
    const QString &serial = context.serial;
    QString answers[3];
    const QString properties[3] = {QStringLiteral("ro.product.model"), QStringLiteral("ro.build.version.release"),
                                   QStringLiteral("ro.serialno")};
    for (int i = 0; i < 3; ++i) {
        const CommandResult read = co_await context.adb(AdbCommands::getProperty(serial, properties[i]));
        // Every Android has a model and a release; many a screen has no serial number.
        const std::optional<Verdict> failed = i < 2 ? StepVerdicts::failedAnswer(read) : StepVerdicts::failedRead(read);
        if (failed)
            co_return *failed;
        answers[i] = read.output;
    }
    context.facts.model = answers[0];
    context.facts.android = answers[1];
    if (!answers[2].isEmpty())
        context.facts.serialNumber = answers[2];
    context.setHeading(answers[0] + QStringLiteral(" \u2022 Android ") + answers[1]);

    const OwnersRead read = co_await readOwners(context);
    if (!read.owners)
        co_return read.failure;
    const OwnerState &owners = *read.owners;
    const CommandResult accounts = co_await context.adb(AdbCommands::listAccounts(serial));
    if (const std::optional<Verdict> failed = StepVerdicts::failedAnswer(accounts))
        co_return *failed;
    if (owners.hasOtherOwner()) {
        context.log(QStringLiteral("Other owners: ") + owners.otherOwners.join(QStringLiteral(", ")));
        co_return Verdict::failure(Reason::anotherOwner, Messages::anotherOwner);
    }
    const int accountCount = OwnerChecks::countAccounts(accounts.output);
    if (!owners.alreadyOwner && accountCount >= 1) {
        const QStringList signedIn = OwnerChecks::signedInAccounts(accounts.output);
        co_return Verdict::failure(Reason::accountsPresent, Messages::accountsPresent(accountCount, signedIn));
    }
    if (!owners.alreadyOwner) {
        // Android refuses a device owner while a work profile, Secure Folder or guest exists;
        // say so now rather than after installing.
        const CommandResult users = co_await context.adb(AdbCommands::listUsers(serial));
        if (const std::optional<Verdict> failed = StepVerdicts::failedAnswer(users))
            co_return *failed;
        if (OwnerChecks::countUsers(users.output) > 1)
            co_return Verdict::failure(Reason::extraUsers, Messages::extraUsers);
    }
    context.owners = owners;
    co_return Verdict::done(answers[0] + QStringLiteral(", Android ") + answers[1]
                            + (owners.alreadyOwner ? tr(", Tessary is already device owner")
                                                   : tr(", no accounts")));
}

QCoro::Task<Verdict> getApp(StepContext &context)
{
    const RunInputs &inputs = context.inputs();
    if (inputs.apkSource == ApkSource::published) {
        // Fetched since the run started; what it logged meanwhile shows from here on.
        if (!context.apkAhead)
            co_return cancelledVerdict();
        PrefetchedApk::LogSink log = [&context](const QString &line) { context.log(line); };
        QCoro::Task<PublishedApk> fetching = context.apkAhead->take(std::move(log));
        const PublishedApk apk = co_await fetching;
        if (context.cancelled())
            co_return cancelledVerdict();
        if (!apk.ok())
            co_return Verdict::failure(Reason::downloadFailed,
                                       Messages::downloadFailed(PublishedApkFetcher::serverName(inputs.serverURL),
                                                                apk.errorDescription));
        context.apk.version = apk.version;
        context.apk.fileName = QFileInfo(apk.filePath).fileName();
        if (!apk.sha256.isEmpty())
            context.apk.sha256 = apk.sha256;
        context.apk.verified = apk.verified;
        context.apkPath = apk.filePath;
        // Installed all the same, as before digests were published; the step says what was not checked.
        if (!apk.verified)
            co_return Verdict::warning(Reason::apkUnverified, Messages::unverifiedVersion(apk.version));
        co_return Verdict::done(tr("Version %1").arg(Messages::shownVersion(apk.version)));
    }
    if (!inputs.localApk)
        co_return Verdict::failure(Reason::noLocalApk, Messages::chooseApkFirst);
    const QString path = *inputs.localApk;
    context.apk.fileName = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        co_return Verdict::failure(Reason::localApkMissing, Messages::localApkMissing(path));
    // The history records what was installed; a local file is hashed as it is now.
    QFuture<std::optional<QString>> hashing = QtConcurrent::run([path] {
        std::optional<QString> digest = Sha256::ofFile(path);
        Sha256::releaseThreadState();
        return digest;
    });
    context.apk.sha256 = co_await hashing;
    context.apkPath = path;
    co_return Verdict::done(context.apk.fileName);
}

QCoro::Task<Verdict> install(StepContext &context)
{
    const CommandResult installed = co_await context.adb(AdbCommands::install(context.serial, context.apkPath));
    co_return StepVerdicts::installing(installed);
}

QCoro::Task<Verdict> makeDeviceOwner(StepContext &context)
{
    if (context.owners.alreadyOwner)
        co_return Verdict::done(tr("Already device owner"));
    // Clears a half-finished earlier attempt; refused for non-test admins, which is fine.
    const CommandResult removed = co_await context.adb(AdbCommands::removeActiveAdmin(context.serial));
    // The refusal's stack trace reads like a failure to whoever reads the transcript.
    if (StepVerdicts::adminRemovalRefusedAsExpected(removed))
        context.log(QStringLiteral("(This refusal is expected: Tessary was not an active admin yet.)"));
    const CommandResult owner = co_await context.adb(AdbCommands::setDeviceOwner(context.serial));
    co_return StepVerdicts::makingOwner(owner);
}

QCoro::Task<Verdict> turnOffPlayProtect(StepContext &context)
{
    const std::pair<QString, QString> settings[] = {
        {QStringLiteral("package_verifier_enable"), QStringLiteral("0")},
        {QStringLiteral("verifier_verify_adb_installs"), QStringLiteral("0")},
        {QStringLiteral("package_verifier_user_consent"), QStringLiteral("-1")},
    };
    const auto refused = [&context](const Verdict &verdict) {
        if (verdict.reason == Reason::playProtectFailed)
            context.log(QStringLiteral("Tessary is installed and is device owner; only the Play Protect prompt "
                                       "could not be turned off."));
        return verdict;
    };
    for (const auto &[key, value] : settings) {
        const CommandResult written = co_await context.adb(AdbCommands::putGlobalSetting(context.serial, key, value));
        if (const Verdict verdict = StepVerdicts::settingWritten(written); verdict.failed())
            co_return refused(verdict);
    }
    // A write can exit 0 in silence and not take (a vendor's settings provider, a policy):
    // only reading each value back proves it.
    for (const auto &[key, value] : settings) {
        const CommandResult read = co_await context.adb(AdbCommands::getGlobalSetting(context.serial, key));
        const Verdict verdict = StepVerdicts::settingReadBack(read, value);
        if (verdict.failed()) {
            if (verdict.reason == Reason::playProtectFailed)
                context.log(QStringLiteral("%1 reads \"%2\", not the %3 written.").arg(key, read.output.trimmed(), value));
            co_return refused(verdict);
        }
    }
    co_return Verdict::done();
}

QCoro::Task<Verdict> verify(StepContext &context)
{
    // "Success" from set-device-owner is not proof on every release.
    const OwnersRead read = co_await readOwners(context);
    if (!read.owners)
        co_return read.failure;
    if (!read.owners->alreadyOwner)
        co_return Verdict::failure(Reason::notOwnerAfterAll, Messages::notOwnerAfterAll);
    co_return Verdict::done(tr("Tessary is device owner"));
}

QCoro::Task<Verdict> startApp(StepContext &context)
{
    const CommandResult started = co_await context.adb(AdbCommands::startApp(context.serial));
    co_return StepVerdicts::starting(started);
}

} // namespace ProvisioningSteps
