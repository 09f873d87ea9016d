#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

namespace PortProbe {

// Whether something accepts a TCP connection at "HOST:PORT" ("[v6]:PORT" too) within `limit`.
// The connection is closed at once; nothing is sent.
QCoro::Task<bool> isListening(QString address, std::chrono::milliseconds limit);

} // namespace PortProbe
