#pragma once

#include "adb/adbrunner.h"
#include "base/messages.h"
#include "base/timings.h"
#include "discovery/discovery.h"
#include "discovery/screen.h"
#include "run/provisioningrun.h"
#include "run/qrpairingwatcher.h"
#include "run/runqueue.h"
#include "run/screenidentifier.h"
#include "server/apksource.h"
#include "server/publishedapkfetcher.h"
#include "server/serverchecks.h"
#include "server/signerpins.h"
#include "settings/adbchoice.h"
#include "settings/preferences.h"
#include "settings/secretstore.h"
#include "settings/serversetting.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

// The root behind the window and the command line. It owns the parts (the operator's
// preferences, discovery, the run queue, the APK fetcher) and keeps the operations the front
// ends call. It lives on the main thread; every property has its own change signal, emitted
// after the value has changed.
class SetupModel : public QObject
{
    Q_OBJECT
public:
    static QString defaultServerURL();
    // Whether a Halvex server is set: an address the operator gave, or the build's own unless
    // it is a name reserved for examples ("halvex.example.com"), which no server answers.
    bool serverSet() const;
    // "TessarySetup" in the user's application-data folder: the APK cache and the history.
    static QString apkCacheFolder();
    static QString historyFile();

    // adb is the operator's chosen one, else the first executable of `adbCandidates` (tests
    // pass their own places). A headless invocation passes readOnly preferences: it uses
    // what its command line says and stores nothing. The server's password is kept in
    // `secrets` (the desktop's secret store unless a test passes its own).
    explicit SetupModel(QObject *parent = nullptr, const QStringList &adbCandidates = Adb::candidatePaths(),
                        Preferences::Mode preferencesMode = Preferences::Mode::writeThrough,
                        std::shared_ptr<SecretStore> secrets = SecretStore::desktop());
    ~SetupModel() override;

    Discovery *discovery() const { return m_discovery; }
    RunQueue *runQueue() const { return m_runs; }
    // The published APK's fetcher: runs of the same server share one fetch.
    PublishedApkFetcher *apkFetcher() const { return m_apkFetcher; }
    const Preferences &preferences() const { return m_preferences; }
    // The Halvex server address, its password and the check of a new address.
    ServerSetting *serverSetting() const { return m_server; }
    // The signer trusted per server for its published builds (written by the runs too).
    SignerPins *signerPins() const { return m_signerPins; }
    // Where secrets are kept (the server's password, a Wi-Fi password the operator asked to remember).
    const std::shared_ptr<SecretStore> &secrets() const { return m_secrets; }
    // Which adb runs: discovery, the runs and Identify follow its changes.
    AdbChoice *adbChoice() const { return m_adbChoice; }
    // Identify, and what ran on a screen outside any run.
    ScreenIdentifier *identifier() const { return m_identifier; }

    // Password included: for the runs; what may be shown is serverSetting()->shownAddress().
    const QString &serverURL() const { return m_preferences.serverURL(); }
    ApkSource apkSource() const { return m_preferences.apkSource(); }
    const std::optional<QString> &localApk() const { return m_preferences.localApkPath(); }
    // The stored local APK that was gone at start-up (the source fell back to published).
    const std::optional<QString> &missingLocalApk() const { return m_missingLocalApk; }

    // Taken without a check (the window checks first: serverSetting()->check()).
    void setServerURL(const QString &url);
    // For this session only: used, never stored.
    void useServerURLWithoutStoring(const QString &url);
    void setApkSource(ApkSource source);
    void setLocalApk(const std::optional<QString> &filePath);
    // The file chooser's rule: an ".apk" file (any letter case) becomes the local APK and
    // the source switches to it. Returns false, changing nothing, for any other file.
    bool chooseLocalApk(const QString &filePath);
    // For the runs started from now on, and for discovery at once.
    void setTimings(const Timings &timings);
    const Timings &timings() const { return m_timings; }

    // How many runs may do adb work at once (stored); more wait, queued in the order started.
    void setMaxParallelRuns(int runs);

    // The window's instructions box, folded or not, as the operator last left it (stored).
    const std::optional<bool> &instructionsFolded() const { return m_preferences.instructionsFolded(); }
    void setInstructionsFolded(bool folded) { m_preferences.setInstructionsFolded(folded); }

    // Starts a new run for the screen with the current inputs and returns at once (the run
    // begins from the event loop, or waits queued for a free slot). Refused, returning
    // nullptr, while the same screen has a run that is not finished.
    ProvisioningRun *setUp(const Screen &screen, const QString &pairingCode,
                           const std::optional<QString> &manualPairAddress,
                           const std::optional<QString> &manualConnectAddress);

    // Watches discovery for the screen that scans `payload` and starts its run, as a typed
    // pairing address would.
    QrPairingWatcher *watchQrPairing(QrPairingPayload payload, std::chrono::milliseconds patience,
                                     QObject *parent = nullptr);


Q_SIGNALS:
    void serverURLChanged();
    void apkSourceChanged();
    void localApkChanged();
    // A run is over and recorded in the history, the discovery pass after it included.
    void runFinished(ProvisioningRun *run);

private:
    AdbChannel adbChannel() const;
    RunEnvironment runEnvironment() const;
    void afterRun(ProvisioningRun *run);

    Preferences m_preferences;
    AdbChoice *m_adbChoice;
    std::optional<QString> m_missingLocalApk;
    Timings m_timings;
    Discovery *m_discovery;
    RunQueue *m_runs;
    PublishedApkFetcher *m_apkFetcher;
    ServerSetting *m_server;
    SignerPins *m_signerPins;
    std::shared_ptr<SecretStore> m_secrets;
    ServerChecks m_serverChecks;
    ScreenIdentifier *m_identifier;
};
