#include "adb/cancellation.h"

#include <QCoro/QCoroFuture>
#include <QTimer>


QCoro::Task<> sleepUnlessCancelled(std::chrono::milliseconds delay, Cancellation *cancellation)
{
    if (cancellation && cancellation->isCancelled())
        co_return;
    // A promise rather than awaiting QTimer::timeout: it is woken by whichever comes first,
    // and the connections die with `context` when the coroutine ends.
    const WakeUp wake;
    const QFuture<void> future = wake.future();
    QObject context;
    QTimer::singleShot(delay, &context, wake);
    if (cancellation)
        QObject::connect(cancellation, &Cancellation::cancelled, &context, wake);
    co_await future;
}
