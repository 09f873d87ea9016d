#include "run/provisioningsteps.h"

#include "async/signalwait.h"
#include "base/messages.h"
#include "base/sha256.h"
#include "run/apkchecks.h"
#include "run/portprobe.h"
#include "server/serveraddress.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>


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
    // The SDK level that the APK's minSdk is compared with. A screen that does not say is not
    // refused for it: Android itself refuses an APK too new for it at the install.
    const CommandResult sdk = co_await context.adb(AdbCommands::getProperty(serial, QStringLiteral("ro.build.version.sdk")));
    if (const std::optional<Verdict> lost = StepVerdicts::unreachable(sdk))
        co_return *lost;
    bool isNumber = false;
    const int level = sdk.output.trimmed().toInt(&isNumber);
    if (sdk.succeeded() && isNumber && level > 0)
        context.facts.sdk = level;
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

namespace {

// A published build's signer against the one trusted for its server: nothing when it may be
// installed, with what to trust after success noted in the context; the refusal otherwise.
std::optional<Verdict> checkPublishedSigner(StepContext &context, const ApkInfo &info, const PublishedApk &apk)
{
    SignerPins *pins = context.environment().signerPins;
    const ApkSigner *signer = info.currentSigner();
    if (!pins || !signer)
        return std::nullopt;
    const QString server = SignerPins::serverKey(context.inputs().serverURL);
    SignerPin seen;
    seen.server = server;
    seen.sha256 = signer->certificateSha256;
    seen.subject = signer->subject;
    seen.from = ServerAddress::shown(apk.location);
    seen.version = ApkChecks::versionText(info);
    const std::optional<SignerPin> trusted = pins->find(server);
    if (!trusted) {
        context.log(QStringLiteral("No signer is trusted yet for %1: this one will be, once this build is set up.").arg(server));
        context.signerToTrust = seen;
        return std::nullopt;
    }
    const QString since = trusted->since.isValid() ? trusted->since.toString(Qt::ISODate) : QStringLiteral("an unknown time");
    if (trusted->sha256 == seen.sha256) {
        context.log(QStringLiteral("Signed by the key trusted for %1 since %2.").arg(server, since));
        return std::nullopt;
    }
    if (ApkChecks::rotatedFrom(info, trusted->sha256)) {
        // What a v3 rotation is for: the old key signed the new one over, and the reader verified it.
        context.log(QStringLiteral("The signing key was rotated from the trusted %1 to %2, and the build's rotation record "
                                   "(verified) proves it: accepted. The new key is trusted for %3 once this build is set up.")
                        .arg(ApkSigner::fingerprint(trusted->sha256), ApkSigner::fingerprint(seen.sha256), server));
        context.signerToTrust = seen;
        context.signerRotated = true;
        return std::nullopt;
    }
    context.log(QStringLiteral("Refused: signed by %1 (%2); the key trusted for %3 since %4 is %5 (%6).")
                    .arg(ApkSigner::fingerprint(seen.sha256), seen.subject.isEmpty() ? QStringLiteral("no subject") : seen.subject,
                         server, since, ApkSigner::fingerprint(trusted->sha256),
                         trusted->subject.isEmpty() ? QStringLiteral("no subject") : trusted->subject));
    context.log(QStringLiteral("To trust the new key: Preferences, or tessary-setup setup --accept-signer %1 ...").arg(seen.sha256));
    pins->noteRefused(server, {seen.sha256, seen.subject, QDateTime::currentDateTimeUtc(), seen.from, seen.version});
    const auto [shownNew, shownTrusted] = ApkChecks::distinctFingerprints(seen.sha256, trusted->sha256);
    return Verdict::failure(Reason::signerChanged, Messages::signerChanged(shownNew, shownTrusted));
}

// A local file says nothing about the published builds; the transcript says whether it
// carries their key all the same (an install over one of another key fails).
void compareWithPublishedSigner(StepContext &context, const ApkInfo &info)
{
    SignerPins *pins = context.environment().signerPins;
    const ApkSigner *signer = info.currentSigner();
    if (!pins || !signer)
        return;
    const std::optional<SignerPin> trusted = pins->find(context.inputs().serverURL);
    if (!trusted)
        return;
    context.log(trusted->sha256 == signer->certificateSha256
                    ? QStringLiteral("Signed by the key trusted for the published builds of %1.").arg(trusted->server)
                    : QStringLiteral("Not signed by the key trusted for the published builds of %1 (%2); a local file is "
                                     "not held to it.")
                          .arg(trusted->server, ApkSigner::fingerprint(trusted->sha256)));
}

} // namespace

QCoro::Task<Verdict> getApp(StepContext &context)
{
    const RunInputs &inputs = context.inputs();
    std::optional<PublishedApk> published;
    QString path;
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
        published = apk;
        path = apk.filePath;
    } else {
        if (!inputs.localApk)
            co_return Verdict::failure(Reason::noLocalApk, Messages::chooseApkFirst);
        path = *inputs.localApk;
        context.apk.fileName = QFileInfo(path).fileName();
        if (!QFileInfo(path).isFile())
            co_return Verdict::failure(Reason::localApkMissing, Messages::localApkMissing(path));
    }

    // Read before anything is installed, on workers: a large APK takes a while. The history
    // records what was installed, so a local file is hashed beside, as it is now.
    QFuture<std::optional<QString>> hashing;
    if (!published) {
        hashing = QtConcurrent::run([path] {
            std::optional<QString> digest = Sha256::ofFile(path);
            Sha256::releaseThreadState();
            return digest;
        });
    }
    QCoro::Task<ApkResult<ApkInfo>> reading = ApkChecks::read(path);
    const ApkResult<ApkInfo> read = co_await reading;
    if (!published)
        context.apk.sha256 = co_await hashing;
    if (context.cancelled())
        co_return cancelledVerdict();
    if (!read) {
        context.log(read.error().message);
    } else {
        const ApkInfo &info = read.value();
        for (const QString &line : ApkChecks::logLines(info))
            context.log(line);
        context.apk.packageName = info.packageName;
        context.apk.versionCode = info.versionCode;
        context.apk.signatureVerified = info.verified;
        if (const ApkSigner *signer = info.currentSigner())
            context.apk.signerSha256 = signer->certificateSha256;
        if (!published && !info.versionName.isEmpty())
            context.apk.version = info.versionName;
        if (published && !info.versionName.isEmpty() && info.versionName != published->version)
            context.log(QStringLiteral("The server named version %1; the APK says %2.")
                            .arg(published->version, ApkChecks::versionText(info)));
    }
    if (const std::optional<Verdict> refused =
            ApkChecks::refusal(read, context.facts.sdk, context.facts.android.value_or(QString())))
        co_return *refused;
    const ApkInfo &info = read.value();
    if (!context.facts.sdk)
        context.log(QStringLiteral("The screen did not say its SDK level: its Android is not compared with the APK's minSdk %1.")
                        .arg(info.minSdk));
    if (published) {
        if (const std::optional<Verdict> refused = checkPublishedSigner(context, info, *published))
            co_return *refused;
    } else {
        compareWithPublishedSigner(context, info);
    }

    context.apkPath = path;
    context.apkTestOnly = info.testOnly;
    QString detail = ApkChecks::detail(info);
    // Installed all the same, as before digests were published; the step says what was not checked.
    const bool unverifiedDownload = published && !published->verified;
    if (unverifiedDownload)
        detail = Messages::unverifiedVersion(detail);
    if (info.debuggable || info.testOnly) {
        context.log(QStringLiteral("A %1 build: set up all the same, but not one for kiosks in use.")
                        .arg(info.debuggable && info.testOnly ? QStringLiteral("debuggable, test-only")
                             : info.debuggable                ? QStringLiteral("debuggable")
                                                              : QStringLiteral("test-only")));
        co_return Verdict::warning(Reason::testBuild, Messages::testBuild(detail, info.debuggable, info.testOnly));
    }
    if (unverifiedDownload)
        co_return Verdict::warning(Reason::apkUnverified, detail);
    co_return Verdict::done(detail);
}

QCoro::Task<Verdict> install(StepContext &context)
{
    const CommandResult installed = co_await context.adb(AdbCommands::install(context.serial, context.apkPath, context.apkTestOnly));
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
