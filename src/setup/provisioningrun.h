#pragma once

#include "adb/adbcommands.h"
#include "adb/adbrunner.h"
#include "adb/cancellation.h"
#include "setup/ownerchecks.h"
#include "setup/records.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <optional>

class SetupModel;

// One screen's provisioning, from the moment "Set up" is pressed to its result. It owns
// what it was started with (taken once, never re-read), its nine steps, its transcript and
// its result; nothing outside can change them. The model creates runs, queues them and
// lends them discovery and the APK download.
class ProvisioningRun : public QObject
{
    Q_OBJECT
public:
    enum class State { queued, running, finished };

    // Everything a run is started with; a later change in the window applies to the next run.
    struct Inputs
    {
        Screen screen;
        QString pairingCode; // 6 digits, or a QR payload's password
        std::optional<QString> manualPairAddress;
        std::optional<QString> manualConnectAddress;
        ApkSource apkSource = ApkSource::published;
        std::optional<QString> localApk;
        QString serverURL;
    };

    // What the run learned about the screen while checking it.
    struct ScreenFacts
    {
        std::optional<QString> model;
        std::optional<QString> android;
        std::optional<QString> serialNumber; // ro.serialno
        std::optional<QString> adbSerial;    // what adb -s was given
    };

    // The APK the run chose (published or local), once known.
    struct ApkFacts
    {
        std::optional<QString> version; // published builds only
        QString fileName;
        std::optional<QString> sha256;
    };

    ~ProvisioningRun() override;

    const Inputs &inputs() const { return m_inputs; }
    const Screen &screen() const { return m_inputs.screen; }
    State state() const { return m_state; }
    bool isFinished() const { return m_state == State::finished; }
    const QList<Step> &steps() const { return m_steps; }
    const QString &log() const { return m_log; }
    const std::optional<QString> &resultMessage() const { return m_resultMessage; }
    bool succeeded() const { return m_succeeded; }
    bool wasCancelled() const { return m_cancellation.isCancelled(); }
    // The screen's label, then "<model> • Android <version>" once the screen is identified.
    const QString &heading() const { return m_heading; }
    const QDateTime &queuedAt() const { return m_queuedAt; }
    const QDateTime &startedAt() const { return m_startedAt; }
    const QDateTime &finishedAt() const { return m_finishedAt; }
    const ScreenFacts &facts() const { return m_facts; }
    const ApkFacts &apk() const { return m_apk; }
    // The step now running, if any.
    std::optional<int> runningStep() const;

    // Stops the run: a queued run ends at once; a running one ends its adb child (SIGTERM,
    // then SIGKILL after the grace) or its download, and fails the running step.
    void cancel();

    // One line of history.jsonl: the run as it ended.
    QJsonObject historyEntry() const;

    // "$ adb " and the arguments, the pairing code masked.
    static QString echoLine(const AdbCommand &command);

Q_SIGNALS:
    void stateChanged();
    void stepsChanged();
    void logChanged();
    void resultChanged();
    void headingChanged();
    // The run is over (success, failure or cancel); emitted once, after stateChanged().
    void finished();

private:
    friend class SetupModel;
    // The tests' window onto the primitives (tests/support/runprobe.h); nothing else has one.
    friend class RunProbe;
    ProvisioningRun(SetupModel *model, Inputs inputs);

    // Called by the model when a slot is free.
    void start();

    QCoro::Task<> provision();
    QCoro::Task<bool> pairAndConnect(QString *serial);
    QCoro::Task<> lookForConnectPort(std::optional<QString> *connectAddress, QString *serial);
    QCoro::Task<bool> identify(QString serial);
    QCoro::Task<bool> checkScreen(QString serial, OwnerState *owners);
    QCoro::Task<std::optional<QString>> getApp();
    QCoro::Task<bool> installApp(QString serial, QString apkPath);
    QCoro::Task<bool> makeDeviceOwner(QString serial, bool alreadyOwner);
    QCoro::Task<bool> turnOffPlayProtect(QString serial);
    QCoro::Task<bool> verify(QString serial);
    QCoro::Task<> startApp(QString serial);

    // Runs one command with its echo and its output in the transcript.
    QCoro::Task<CommandResult> adb(AdbCommand command);
    // A read of the check step; fails the step when the screen did not answer.
    QCoro::Task<std::optional<CommandResult>> read(AdbCommand command);
    QCoro::Task<std::optional<OwnerState>> readOwners(QString serial);

    void setStep(int position, StepState state, const QString &detail = {});
    void appendLog(const QString &text);
    void fail(int position, const QString &message);
    void succeed(const QString &message);
    void finish(const QString &message, bool success);
    // After every await: true when the run has been cancelled meanwhile (and is now over).
    bool stopped();
    void setHeading(const QString &heading);

    QPointer<SetupModel> m_model;
    Inputs m_inputs;
    State m_state = State::queued;
    QList<Step> m_steps;
    QString m_log;
    std::optional<QString> m_resultMessage;
    bool m_succeeded = false;
    QString m_heading;
    QDateTime m_queuedAt;
    QDateTime m_startedAt;
    QDateTime m_finishedAt;
    ScreenFacts m_facts;
    ApkFacts m_apk;
    Cancellation m_cancellation;
};
