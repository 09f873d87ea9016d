#include "run/steps.h"

#include <QCoreApplication>

namespace Steps {

QStringList titles()
{
    return {
        QCoreApplication::translate("Steps", "Pair with the screen"),
        QCoreApplication::translate("Steps", "Connect"),
        QCoreApplication::translate("Steps", "Check the screen"),
        QCoreApplication::translate("Steps", "Get the Tessary app"),
        QCoreApplication::translate("Steps", "Install Tessary"),
        QCoreApplication::translate("Steps", "Make Tessary the device owner"),
        QCoreApplication::translate("Steps", "Turn off the Play Protect install prompt"),
        QCoreApplication::translate("Steps", "Verify"),
        QCoreApplication::translate("Steps", "Start Tessary"),
    };
}

QList<Step> fresh()
{
    QList<Step> steps;
    for (const QString &title : titles())
        steps << Step{QUuid::createUuid(), title, StepState::pending, QString()};
    return steps;
}

} // namespace Steps
