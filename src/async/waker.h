#pragma once

#include <QObject>

// A wake-up for a coroutine waiting on whichever of several events comes first: connect them
// to woken(), then wait on it with SignalWait.
class Waker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void woken();
};
