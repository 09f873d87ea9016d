#pragma once

#include "run/step.h"

#include <QList>
#include <QObject>
#include <QString>

class ProvisioningRun;

// Prints each step of a run as it changes; a state and its detail arrive together, so
// changes are gathered until the event loop turns. With several runs each line carries
// the screen's label (`prefix`).
class StepPrinter : public QObject
{
public:
    StepPrinter(ProvisioningRun *run, QString prefix);

    void flush();
    // The steps not printed yet, then the run's result.
    void printResult();

private:
    ProvisioningRun *m_run;
    QString m_prefix;
    QList<Step> m_shown;
    bool m_pending = false;
};
