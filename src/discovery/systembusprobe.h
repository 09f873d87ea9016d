#pragma once

#include "async/cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

// Asks the system bus's daemon to authenticate and greet a client before QtDBus is given the
// bus: QtDBus connects synchronously and without a time limit, so a daemon that accepts
// connections but never answers would hold the caller, and the process's exit, for ever.
namespace SystemBusProbe {

enum class Answer {
    answered, // the daemon authenticated us and answered Hello (or refused us: it is alive)
    absent,   // nothing listens there: no system bus
    silent,   // connected, but no answer within the limit
    untested, // a transport this probe does not speak: left to QtDBus
};

// The first address of DBUS_SYSTEM_BUS_ADDRESS, or the standard socket when it is unset.
QString systemBusAddress();

// `address` in D-Bus address syntax ("unix:path=...", "unix:abstract=..."); ends early when
// `cancel` is raised (as silent).
QCoro::Task<Answer> probe(QString address, std::chrono::milliseconds limit, const Cancellation *cancel = nullptr);

} // namespace SystemBusProbe
