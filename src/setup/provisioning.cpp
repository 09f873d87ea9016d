#include "setup/manualentry.h"
#include "setup/setupmodel.h"

#include <QCoro/QCoroTimer>
#include <QFileInfo>

namespace {

const QString pairingFailed = QStringLiteral(
    "Pairing failed. Check the 6-digit code and that the pairing dialog is still open on the screen.");
const QString noConnectPort = QStringLiteral(
    "Couldn't find the screen's Wireless debugging port. Enter the IP address & port shown under "
    "Wireless debugging.");
const QString anotherOwner = QStringLiteral(
    "Another app is already device owner on this screen (often the screen maker's management app). "
    "Remove it or factory reset the screen first.");
const QString extraUsers = QStringLiteral(
    "This screen has more than one user or profile (for example a work profile or Secure Folder). "
    "Android only allows a device owner when there is a single user. Remove the others in Settings "
    "\u2192 System \u2192 Multiple users (or factory reset), then try again.");
const QString downgradeKept = QStringLiteral("A newer Tessary is already installed; keeping it.");
const QString differentKey = QStringLiteral(
    "The Tessary already on the screen was signed with a different key. Uninstall it on the screen, "
    "then try again.");
const QString installFailed = QStringLiteral("Install failed. See the log for details.");
const QString alreadySetUp = QStringLiteral(
    "Android says the screen is already set up or has accounts. Factory reset it, skip every sign-in, "
    "and run this again.");
const QString androidRefused = QStringLiteral("Android refused. See the log for the exact reason.");
const QString notOwnerAfterAll = QStringLiteral("Tessary is not listed as device owner. See the log.");

QString thisComputer()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("this Mac");
#else
    return QStringLiteral("this computer");
#endif
}

QString connectFailed(const QString &address)
{
    return QStringLiteral("Couldn't connect to ") + address
           + QStringLiteral(". Make sure Wireless debugging is still on. If ") + thisComputer()
           + QStringLiteral(" hasn't paired with this screen before, tap \"Pair device with pairing "
                            "code\" on the screen, then click Set up again.");
}

QString accountsPresent(int count)
{
    return QString::number(count)
           + QStringLiteral(" account(s) are signed in on this screen. Android only allows a device "
                            "owner when no accounts exist. Remove them in Settings \u2192 Accounts (or "
                            "factory reset and skip sign-in), then try again.");
}

// Emits runFinished() when the run's coroutine ends, on every path out.
struct RunFinishedNotice
{
    QPointer<SetupModel> model;
    std::function<void()> notify;
    ~RunFinishedNotice()
    {
        if (model)
            notify();
    }
};

} // namespace

void SetupModel::setUp(const Screen &screen, const QString &pairingCode,
                       const std::optional<QString> &manualPairAddress,
                       const std::optional<QString> &manualConnectAddress)
{
    if (m_busy)
        return;
    setBusy(true);
    m_resultMessage.reset();
    Q_EMIT resultMessageChanged();
    m_log.clear();
    Q_EMIT logChanged();
    setActiveScreenLabel(screen.label);
    m_steps = Steps::fresh();
    Q_EMIT stepsChanged();
    // The run starts from the event loop, so setUp returns before any command runs.
    QMetaObject::invokeMethod(
        this,
        [this, screen, code = ManualEntry::trimSpacesAndTabs(pairingCode), manualPairAddress, manualConnectAddress] {
            provision(screen, code, manualPairAddress, manualConnectAddress);
        },
        Qt::QueuedConnection);
}

QCoro::Task<> SetupModel::provision(Screen screen, QString code, std::optional<QString> manualPair,
                                    std::optional<QString> manualConnect)
{
    QPointer<SetupModel> self(this);
    RunFinishedNotice notice{self, [this] { Q_EMIT runFinished(); }};
    QString serial;

    // Pairing.
    if (screen.adbSerial) {
        setStep(Steps::pair, StepState::done, QStringLiteral("Already connected"));
        serial = *screen.adbSerial;
    } else {
        const std::optional<QString> pairAddress = manualPair ? manualPair : screen.pairingAddress;
        if (!code.isEmpty() && pairAddress) {
            setStep(Steps::pair, StepState::running);
            const CommandResult paired = co_await adb(AdbCommands::pair(*pairAddress, code));
            if (!self)
                co_return;
            if (paired.output.contains(QLatin1String("unknown command"))) {
                // An adb older than platform-tools 30 has no pair: the code is not at fault.
                fail(Steps::pair, oldAdbWarning);
                co_return;
            }
            // adb before late 2023 exits 0 on failure, so only the text tells.
            if (!paired.output.contains(QLatin1String("Successfully paired"), Qt::CaseInsensitive)) {
                fail(Steps::pair, pairingFailed);
                co_return;
            }
            setStep(Steps::pair, StepState::done);
        } else {
            setStep(Steps::pair, StepState::done, QStringLiteral("Already paired"));
        }

        // Connecting.
        setStep(Steps::connect, StepState::running);
        std::optional<QString> connectAddress = manualConnect ? manualConnect : screen.connectAddress;
        // The connect port is only advertised once pairing is done: ask discovery again.
        for (int attempt = 0; attempt < 10 && !connectAddress && serial.isEmpty(); ++attempt) {
            co_await QCoro::sleepFor(m_timings.attemptDelay);
            if (!self)
                co_return;
            co_await refresh();
            if (!self)
                co_return;
            const auto found = std::find_if(m_screens.cbegin(), m_screens.cend(),
                                            [&](const Screen &s) { return s.id == screen.id; });
            connectAddress = found != m_screens.cend() ? found->connectAddress : std::nullopt;
            if (found != m_screens.cend() && found->adbSerial)
                serial = *found->adbSerial;
        }
        if (serial.isEmpty()) {
            if (!connectAddress) {
                fail(Steps::connect, noConnectPort);
                co_return;
            }
            const CommandResult connected = co_await adb(AdbCommands::connect(*connectAddress));
            if (!self)
                co_return;
            // adb connect exits 0 whatever happened; "already connected to" counts too.
            if (!connected.output.contains(QLatin1String("connected to"))) {
                fail(Steps::connect, connectFailed(*connectAddress));
                co_return;
            }
            serial = *connectAddress;
        }
    }

    // Waiting for the device and identifying it. A wait that runs out is not fatal:
    // the property reads below tell whether the screen answers.
    co_await adb(AdbCommands::waitForDevice(serial));
    if (!self)
        co_return;
    setStep(Steps::connect, StepState::done, serial);
    setStep(Steps::check, StepState::running);
    const CommandResult model = co_await adb(AdbCommands::getProperty(serial, QStringLiteral("ro.product.model")));
    if (!self)
        co_return;
    const CommandResult version =
        co_await adb(AdbCommands::getProperty(serial, QStringLiteral("ro.build.version.release")));
    if (!self)
        co_return;
    co_await enroll(serial, model.output, version.output);
}

QCoro::Task<OwnerState> SetupModel::readOwners(QString serial)
{
    QPointer<SetupModel> self(this);
    const CommandResult owners = co_await adb(AdbCommands::listOwners(serial));
    if (!self || !OwnerChecks::listOwnersUnsupported(owners.output))
        co_return OwnerChecks::fromListOwners(owners.output, packageName);
    // Android 7-11 have no list-owners and say so with exit status 0; their device
    // policy dump names the owner on every release.
    const CommandResult dump = co_await adb(AdbCommands::dumpDevicePolicy(serial));
    co_return OwnerChecks::fromDevicePolicyDump(dump.output, packageName);
}

QCoro::Task<> SetupModel::enroll(QString serial, QString modelText, QString versionText)
{
    QPointer<SetupModel> self(this);

    // Checking the screen.
    const OwnerState owners = co_await readOwners(serial);
    if (!self)
        co_return;
    const CommandResult accounts = co_await adb(AdbCommands::listAccounts(serial));
    if (!self)
        co_return;
    const int accountCount = OwnerChecks::countAccounts(accounts.output);
    setActiveScreenLabel(modelText + QStringLiteral(" \u2022 Android ") + versionText);
    if (owners.anyOwner && !owners.alreadyOwner) {
        fail(Steps::check, anotherOwner);
        co_return;
    }
    if (!owners.alreadyOwner && accountCount >= 1) {
        fail(Steps::check, accountsPresent(accountCount));
        co_return;
    }
    if (!owners.alreadyOwner) {
        // Android refuses a device owner while a work profile, Secure Folder or guest
        // exists; say so now rather than after installing.
        const CommandResult users = co_await adb(AdbCommands::listUsers(serial));
        if (!self)
            co_return;
        if (OwnerChecks::countUsers(users.output) > 1) {
            fail(Steps::check, extraUsers);
            co_return;
        }
    }
    setStep(Steps::check, StepState::done,
            modelText + QStringLiteral(", Android ") + versionText
                + (owners.alreadyOwner ? QStringLiteral(", Tessary is already device owner")
                                       : QStringLiteral(", no accounts")));

    // Getting the app.
    setStep(Steps::getApp, StepState::running);
    QString apkPath;
    if (m_apkSource == ApkSource::published) {
        const PublishedApk apk = co_await m_apkFetcher->fetch(m_serverURL, [this](const QString &l) { appendLog(l); });
        if (!self)
            co_return;
        if (!apk.ok()) {
            fail(Steps::getApp, QStringLiteral("Couldn't download the published app: ") + apk.errorDescription);
            co_return;
        }
        apkPath = apk.filePath;
        setStep(Steps::getApp, StepState::done, QStringLiteral("Version ") + apk.version);
    } else {
        if (!m_localApk) {
            fail(Steps::getApp, QStringLiteral("Choose an APK file first."));
            co_return;
        }
        apkPath = *m_localApk;
        setStep(Steps::getApp, StepState::done, QFileInfo(apkPath).fileName());
    }

    // Installing.
    setStep(Steps::install, StepState::running);
    const CommandResult installed = co_await adb(AdbCommands::install(serial, apkPath));
    if (!self)
        co_return;
    if (installed.output.contains(QLatin1String("Success"))) {
        setStep(Steps::install, StepState::done);
    } else if (installed.output.contains(QLatin1String("INSTALL_FAILED_VERSION_DOWNGRADE"))) {
        setStep(Steps::install, StepState::warning, downgradeKept);
    } else {
        fail(Steps::install,
             installed.output.contains(QLatin1String("INSTALL_FAILED_UPDATE_INCOMPATIBLE")) ? differentKey
                                                                                            : installFailed);
        co_return;
    }

    // Making the app device owner.
    setStep(Steps::deviceOwner, StepState::running);
    if (owners.alreadyOwner) {
        setStep(Steps::deviceOwner, StepState::done, QStringLiteral("Already device owner"));
    } else {
        // Clears a half-finished earlier attempt; refused for non-test admins, which is fine.
        co_await adb(AdbCommands::removeActiveAdmin(serial));
        if (!self)
            co_return;
        const CommandResult owner = co_await adb(AdbCommands::setDeviceOwner(serial));
        if (!self)
            co_return;
        if (!owner.output.contains(QLatin1String("Success"), Qt::CaseInsensitive)) {
            const bool setUpAlready = owner.output.contains(QLatin1String("already provisioned"))
                                      || owner.output.contains(QLatin1String("accounts"));
            fail(Steps::deviceOwner, setUpAlready ? alreadySetUp : androidRefused);
            co_return;
        }
        setStep(Steps::deviceOwner, StepState::done);
    }

    // Turning off the Play Protect prompt for installs over adb. Failed writes don't stop the run.
    setStep(Steps::playProtect, StepState::running);
    const std::pair<QString, QString> settings[] = {
        {QStringLiteral("package_verifier_enable"), QStringLiteral("0")},
        {QStringLiteral("verifier_verify_adb_installs"), QStringLiteral("0")},
        {QStringLiteral("package_verifier_user_consent"), QStringLiteral("-1")},
    };
    for (const auto &[key, value] : settings) {
        co_await adb(AdbCommands::putGlobalSetting(serial, key, value));
        if (!self)
            co_return;
    }
    setStep(Steps::playProtect, StepState::done);

    // Verifying: "Success" from set-device-owner is not proof on every release.
    setStep(Steps::verify, StepState::running);
    const OwnerState verified = co_await readOwners(serial);
    if (!self)
        co_return;
    if (!verified.alreadyOwner) {
        fail(Steps::verify, notOwnerAfterAll);
        co_return;
    }
    setStep(Steps::verify, StepState::done, QStringLiteral("Tessary is device owner"));

    // Starting the app.
    setStep(Steps::start, StepState::running);
    co_await adb(AdbCommands::startApp(serial));
    if (!self)
        co_return;
    setStep(Steps::start, StepState::done);
    setResult(successMessage, true);
    setBusy(false);
    co_await refresh();
}
