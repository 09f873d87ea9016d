#include "adb/commandresult.h"

#include <QCoreApplication>

QString CommandResult::shownOutput() const
{
    // Without the system's reason the output is the operator's text already ("adb not found").
    if (ending != Ending::couldNotStart || startError.isEmpty())
        return output;
    return QCoreApplication::translate("Adb", "Could not start adb: %1").arg(startError);
}
