#pragma once

#include "adb/adbcommands.h"
#include "adb/adbrunner.h"
#include "adb/listingparsers.h"
#include "setup/ownerchecks.h"
#include "setup/records.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// What downloadPublishedApk() hands back: the cached APK and its version, or an error
// with a one-sentence description (domain "TessarySetup" for our own errors).
struct PublishedApk
{
    QString filePath;
    QString version;
    QString errorDomain;
    int errorCode = 0;
    QString errorDescription;

    bool ok() const { return errorDescription.isEmpty(); }
    static PublishedApk failure(QString description, QString domain = {}, int code = 0)
    {
        return {{}, {}, std::move(domain), code, std::move(description)};
    }
};

// The one model behind the window and the command line. It lives on the main thread;
// every property has its own change signal, emitted after the value has changed.
class SetupModel : public QObject
{
    Q_OBJECT
public:
    // Waits of the workflow; tests shorten them, the defaults are the product's.
    struct Timings
    {
        std::chrono::milliseconds attemptDelay{1500}; // between looks for the connect port
        std::chrono::milliseconds passDelay{3000};    // between discovery passes
        std::chrono::milliseconds killGrace{3000};    // SIGTERM to SIGKILL for overrunning adb
    };

    static inline const QString packageName = AdbCommands::packageName;
    static inline const QString serverURLKey = QStringLiteral("serverURL");
    static QString defaultServerURL();
    // "TessarySetup" in the user's application-data folder.
    static QString apkCacheFolder();

    static inline const QString successMessage = QStringLiteral(
        "Done. Tessary is installed, locked in as device owner, and will update silently from "
        "Halvex. Pair it in Halvex with the code it shows.");
    static inline const QString oldAdbWarning = QStringLiteral(
        "This adb can't find or pair screens over Wi-Fi. Install Android platform-tools 31 or newer "
        "and point ANDROID_HOME at it.");

    explicit SetupModel(QObject *parent = nullptr);
    ~SetupModel() override;

    const std::optional<QString> &adbPath() const { return m_adbPath; }
    const QList<Screen> &screens() const { return m_screens; }
    const QString &serverURL() const { return m_serverURL; }
    ApkSource apkSource() const { return m_apkSource; }
    const std::optional<QString> &localApk() const { return m_localApk; }
    // The stored local APK that was gone at start-up (the source fell back to published).
    const std::optional<QString> &missingLocalApk() const { return m_missingLocalApk; }
    const QList<Step> &steps() const { return m_steps; }
    const QString &log() const { return m_log; }
    bool busy() const { return m_busy; }
    const std::optional<QString> &resultMessage() const { return m_resultMessage; }
    bool resultIsSuccess() const { return m_resultIsSuccess; }
    const std::optional<QString> &activeScreenLabel() const { return m_activeScreenLabel; }
    // Set by discovery when adb cannot do Wi-Fi (no mdns); cleared when a listing works.
    const QString &adbWarning() const { return m_adbWarning; }

    // Stored in the preferences on every assignment.
    void setServerURL(const QString &url);
    // For one headless run: used, never stored.
    void useServerURLWithoutStoring(const QString &url);
    void setApkSource(ApkSource source);
    void setLocalApk(const std::optional<QString> &filePath);
    // The file chooser's rule: an ".apk" file (any letter case) becomes the local APK and
    // the source switches to it. Returns false, changing nothing, for any other file.
    bool chooseLocalApk(const QString &filePath);
    // The operator's own adb: refused with a message unless it is an executable file;
    // otherwise stored, looked at first from now on, and discovery starts if it was asked
    // for while no adb was known. Returns the refusal, empty on success.
    QString setAdbPath(const QString &filePath);

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }

    // Discovery: starts the loop once per model; refresh() is one pass.
    void startDiscovery();
    QCoro::Task<> refresh();

    // Starts a run and returns at once; ignored while busy.
    void setUp(const Screen &screen, const QString &pairingCode,
               const std::optional<QString> &manualPairAddress,
               const std::optional<QString> &manualConnectAddress);

    // Run primitives, shared by the workflow. Public so that tests can drive them.
    void setStep(int position, StepState state, const QString &detail = {});
    void fail(int position, const QString &message);
    void appendLog(const QString &text);
    // Runs one command with its echo and output in the log. The pairing code is masked.
    QCoro::Task<CommandResult> adb(QStringList arguments, double timeoutSeconds);
    QCoro::Task<CommandResult> adb(AdbCommand command);
    static QString echoLine(const QStringList &arguments);

    QCoro::Task<PublishedApk> downloadPublishedApk();
    // Lower-case hex SHA-256 of a file, streamed on a pool thread; nothing when unreadable.
    static QCoro::Task<std::optional<QString>> sha256(QString filePath);

Q_SIGNALS:
    void adbPathChanged();
    void screensChanged();
    void serverURLChanged();
    void apkSourceChanged();
    void localApkChanged();
    void stepsChanged();
    void logChanged();
    void busyChanged();
    void resultMessageChanged();
    void resultIsSuccessChanged();
    void activeScreenLabelChanged();
    void adbWarningChanged();
    // Every discovery pass's parsed mDNS services (the QR pairing watcher needs instance names).
    void mdnsServicesListed(const QList<MdnsService> &services);
    // A run is over, its final discovery pass included.
    void runFinished();

private:
    QCoro::Task<> discoveryLoop();
    QCoro::Task<> provision(Screen screen, QString code, std::optional<QString> manualPair,
                            std::optional<QString> manualConnect);
    QCoro::Task<> enroll(QString serial, QString modelText, QString versionText);
    QCoro::Task<OwnerState> readOwners(QString serial);
    void setScreens(const QList<Screen> &screens);
    void setBusy(bool busy);
    void setResult(const QString &message, bool success);
    void setActiveScreenLabel(const std::optional<QString> &label);
    void setAdbWarning(const QString &warning);

    std::optional<QString> m_adbPath;
    QList<Screen> m_screens;
    QString m_serverURL;
    ApkSource m_apkSource = ApkSource::published;
    std::optional<QString> m_localApk;
    std::optional<QString> m_missingLocalApk;
    QList<Step> m_steps;
    QString m_log;
    bool m_busy = false;
    std::optional<QString> m_resultMessage;
    bool m_resultIsSuccess = false;
    std::optional<QString> m_activeScreenLabel;
    QString m_adbWarning;
    bool m_discoveryStarted = false;
    Timings m_timings;
    QNetworkAccessManager *m_network = nullptr;
};
