#pragma once

#include "adb/adbcommands.h"
#include "adb/adbrunner.h"
#include "adb/cancellation.h"
#include "adb/listingparsers.h"
#include "setup/apkdownload.h"
#include "setup/messages.h"
#include "setup/preferences.h"
#include "setup/provisioningrun.h"
#include "setup/records.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The one model behind the window and the command line: the operator's preferences,
// discovery, and the runs, one per "Set up". It lives on the main thread; every property has
// its own change signal, emitted after the value has changed.
//
// The run-facing properties (steps, log, result, heading, busy) are those of the selected
// run: the last one started, until another is selected.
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
        double timeLimitScale = 1.0;                  // applied to every adb command's time limit
    };

    static inline const QString packageName = AdbCommands::packageName;
    static inline const QString &serverURLKey = Preferences::serverURLKey;
    static inline const QString &successMessage = Messages::success;
    static inline const QString &oldAdbWarning = Messages::oldAdb();
    static QString defaultServerURL();
    // "TessarySetup" in the user's application-data folder: the APK cache and the history.
    static QString apkCacheFolder();
    static QString historyFile();

    // adb is the first executable of `adbCandidates` (tests pass their own places).
    explicit SetupModel(QObject *parent = nullptr, const QStringList &adbCandidates = Adb::candidatePaths());
    ~SetupModel() override;

    const std::optional<QString> &adbPath() const { return m_adbPath; }
    const QList<Screen> &screens() const { return m_screens; }
    std::optional<Screen> screen(const QString &id) const;
    const QString &serverURL() const { return m_serverURL; }
    ApkSource apkSource() const { return m_apkSource; }
    const std::optional<QString> &localApk() const { return m_localApk; }
    // The stored local APK that was gone at start-up (the source fell back to published).
    const std::optional<QString> &missingLocalApk() const { return m_missingLocalApk; }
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
    // The APK source and file are the operator's stored choices in the window; a headless
    // invocation's --apk is for that invocation only.
    void setStoresChoices(bool stores) { m_storesChoices = stores; }

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }

    // How many runs may do adb work at once; more wait, queued in the order started.
    int maxParallelRuns() const { return m_maxParallelRuns; }
    void setMaxParallelRuns(int runs);

    // Discovery: startDiscovery() starts the loop once per model; refresh() is one pass, and
    // asking for one while a pass runs joins that pass.
    void startDiscovery();
    QCoro::Task<> refresh();
    // `adb start-server`, which the first mDNS listing needs; its result is returned.
    QCoro::Task<CommandResult> startServer();
    // The last pass's own adb failure ("error: ..." or a non-zero status), if it had one.
    const std::optional<QString> &listingError() const { return m_listingError; }

    // Starts a new run for the screen with the current inputs and returns at once (the run
    // begins from the event loop, or waits queued for a free slot). Refused, returning
    // nullptr, while the same screen has a run that is not finished.
    ProvisioningRun *setUp(const Screen &screen, const QString &pairingCode,
                           const std::optional<QString> &manualPairAddress,
                           const std::optional<QString> &manualConnectAddress);

    // Every run of this session, oldest first.
    const QList<ProvisioningRun *> &runs() const { return m_runs; }
    // The newest run of a screen (by id), if any.
    ProvisioningRun *latestRun(const QString &screenId) const;
    int unfinishedRunCount() const;
    void cancelAll();
    // Resumes once no run is unfinished (at once when none is).
    QCoro::Task<> allRunsFinished();

    ProvisioningRun *selectedRun() const { return m_selected; }
    void selectRun(ProvisioningRun *run);

    // The selected run's view, as the window and the command line read it.
    const QList<Step> &steps() const;
    const QString &log() const;
    bool busy() const;
    const std::optional<QString> &resultMessage() const;
    bool resultIsSuccess() const;
    const std::optional<QString> &activeScreenLabel() const { return m_activeScreenLabel; }

    // The published APK's fetcher: runs of the same server share one fetch.
    PublishedApkFetcher *apkFetcher() const { return m_apkFetcher; }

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
    void maxParallelRunsChanged();
    // Every discovery pass's parsed mDNS services (the QR pairing watcher needs instance names).
    void mdnsServicesListed(const QList<MdnsService> &services);
    // A run was added to runs(), or one changed its state.
    void runsChanged();
    void runStarted(ProvisioningRun *run);
    void selectedRunChanged();
    // A run is over and recorded in the history, the discovery pass after it included.
    void runFinished(ProvisioningRun *run);

private:
    // Counts the model's own coroutines while they are alive, on every path out.
    struct Alive
    {
        explicit Alive(int &count)
            : m_count(count)
        {
            ++m_count;
        }
        ~Alive() { --m_count; }
        Alive(const Alive &) = delete;
        Alive &operator=(const Alive &) = delete;
        int &m_count;
    };

    RunOptions discoveryOptions();
    QCoro::Task<> discoveryLoop();
    QCoro::Task<> discoveryPass();
    QCoro::Task<> afterRun(QPointer<ProvisioningRun> run);
    void startQueuedRuns();
    void setScreens(const QList<Screen> &screens);
    void setAdbWarning(const QString &warning);
    void updateActiveScreenLabel();

    QStringList m_adbCandidates;
    std::optional<QString> m_adbPath;
    QList<Screen> m_screens;
    QString m_serverURL;
    ApkSource m_apkSource = ApkSource::published;
    std::optional<QString> m_localApk;
    std::optional<QString> m_missingLocalApk;
    bool m_storesChoices = true;
    QString m_adbWarning;
    std::optional<QString> m_listingError;
    std::optional<QString> m_activeScreenLabel;
    bool m_discoveryStarted = false;
    Timings m_timings;
    int m_maxParallelRuns;
    PublishedApkFetcher *m_apkFetcher = nullptr;

    QList<ProvisioningRun *> m_runs;
    QPointer<ProvisioningRun> m_selected;
    QList<QMetaObject::Connection> m_selectedConnections;

    // The pass now running, which later askers join; and the end of the model's life, which
    // wakes every sleeping loop so that no coroutine is left suspended.
    std::optional<QFuture<void>> m_pass;
    Cancellation m_shutdown;
    int m_liveCoroutines = 0;
};
