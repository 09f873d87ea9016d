#pragma once

#include "setup/provisioningrun.h"
#include "setup/setupmodel.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <optional>

// The run the window shows: the last one started, until the operator picks another. Its
// steps, transcript, result and heading, each with a change signal.
class RunSelection : public QObject
{
    Q_OBJECT
public:
    explicit RunSelection(SetupModel *model, QObject *parent = nullptr);
    ~RunSelection() override;

    ProvisioningRun *selectedRun() const { return m_selected; }
    void selectRun(ProvisioningRun *run);

    const QList<Step> &steps() const;
    const QString &log() const;
    bool busy() const;
    const std::optional<QString> &resultMessage() const;
    bool resultIsSuccess() const;
    // The run ended because it was cancelled.
    bool wasCancelled() const;
    const std::optional<QString> &activeScreenLabel() const { return m_activeScreenLabel; }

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

    QPointer<ProvisioningRun> m_selected;
    QList<QMetaObject::Connection> m_connections;
    std::optional<QString> m_activeScreenLabel;
};
