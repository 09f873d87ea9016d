#include "adb/cancellation.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QTimer>

#include <memory>

QCoro::Task<> sleepUnlessCancelled(std::chrono::milliseconds delay, Cancellation *cancellation)
{
    if (cancellation && cancellation->isCancelled())
        co_return;
    // A promise rather than awaiting QTimer::timeout: it is woken by whichever comes first,
    // and the connections die with `context` when the coroutine ends.
    auto woken = std::make_shared<QPromise<void>>();
    woken->start();
    const QFuture<void> future = woken->future();
    const auto wake = [woken] {
        if (!woken->future().isFinished())
            woken->finish();
    };
    QObject context;
    QTimer::singleShot(delay, &context, wake);
    if (cancellation)
        QObject::connect(cancellation, &Cancellation::cancelled, &context, wake);
    co_await future;
}
