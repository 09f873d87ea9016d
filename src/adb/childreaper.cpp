#include "adb/childreaper.h"

#include <QCoreApplication>
#include <QProcess>

namespace ChildReaper {

void release(QProcess *process)
{
    if (!process)
        return;
    // Nobody listens any more: whatever the child still says goes nowhere.
    process->disconnect();
    // An application that is ending takes no more children: what it holds has been deleted.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QCoreApplication::closingDown()) {
        delete process;
        return;
    }
    process->setParent(application);
    // Later, not now: the call may come from one of the process's own signals.
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

} // namespace ChildReaper
