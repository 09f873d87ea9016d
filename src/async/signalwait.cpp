#include "async/signalwait.h"

#include <QCoreApplication>

namespace SignalWaitDetail {

namespace {

// Resumptions posted and not yet run.
int pending = 0;
// Post routines run once, when the application object goes; a later one needs its own.
bool drainRegistered = false;

void runWhatIsPosted()
{
    drainRegistered = false;
    // A resumed coroutine may end another wait in turn; each round runs what the last posted.
    for (int round = 0; pending > 0 && round < 64; ++round)
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

} // namespace

void postResume(std::function<void()> resume)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        resume();
        return;
    }
    if (!drainRegistered) {
        drainRegistered = true;
        qAddPostRoutine(runWhatIsPosted);
    }
    ++pending;
    QMetaObject::invokeMethod(application, [resume = std::move(resume)] {
        --pending;
        resume();
    }, Qt::QueuedConnection);
}

} // namespace SignalWaitDetail
