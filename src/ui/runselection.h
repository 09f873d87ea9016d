#pragma once

#include "run/provisioningrun.h"
#include "setup/setupmodel.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <optional>

// What the window shows on the right: the screen picked last and its run, the last one
// started until the operator picks another. Its steps, transcript, result and heading,
// each with a change signal.
class RunSelection : public QObject
{
    Q_OBJECT
public:
    explicit RunSelection(SetupModel *model, QObject *parent = nullptr);
    ~RunSelection() override;

    ProvisioningRun *selectedRun() const { return m_selected; }
    void selectRun(ProvisioningRun *run);
    // A screen's newest run, or the screen alone when it has none.
    void selectScreen(const QString &screenId);
    // A run that starts is shown (the operator just started it), unless following is off: a
    // batch started at once leaves the operator's choice where it is, a new run of the picked
    // screen apart.
    void setFollowsNewRuns(bool follows) { m_followsNewRuns = follows; }
    // The picked screen's id (its run's screen while a run is picked); empty for none.
    const QString &selectedScreenId() const { return m_screenId; }

    const QList<Step> &steps() const;
    const QString &log() const;
    bool busy() const;
    std::optional<QString> resultMessage() const;
    // The step that states the result, if one does (ProvisioningRun::resultStep()).
    std::optional<int> resultStep() const;
    bool resultIsSuccess() const;
    // The run ended because it was cancelled.
    bool wasCancelled() const;
    // The screen's name, with its serial while another screen bears the same label.
    const std::optional<QString> &activeScreenLabel() const { return m_activeScreenLabel; }
    // What the run learned about the screen: "SM-A525F • Android 13".
    const std::optional<QString> &activeScreenDetails() const { return m_activeScreenDetails; }

Q_SIGNALS:
    void selectedRunChanged();
    void stepsChanged();
    void logChanged();
    void busyChanged();
    void resultMessageChanged();
    void resultIsSuccessChanged();
    void activeScreenLabelChanged();

private:
    void updateActiveScreenLabel();

    SetupModel *m_model;
    QPointer<ProvisioningRun> m_selected;
    QString m_screenId;
    QList<QMetaObject::Connection> m_connections;
    std::optional<QString> m_activeScreenLabel;
    std::optional<QString> m_activeScreenDetails;
    bool m_followsNewRuns = true;
    // The picked screen's own transcript, while it has no run.
    QString m_screenLog;
};
