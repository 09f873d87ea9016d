#include "run/portprobe.h"

#include "async/signalwait.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace PortProbe {

QCoro::Task<bool> isListening(QString address, std::chrono::milliseconds limit)
{
    const QUrl url(QStringLiteral("tcp://") + address);
    const QHostAddress host(url.host());
    // Addresses only: a name would need a look-up, and the pairing address never is one.
    if (!url.isValid() || host.isNull() || url.port() <= 0)
        co_return false;
    QTcpSocket socket;
    QDeadlineTimer deadline(limit);
    socket.connectToHost(host, quint16(url.port()));
    // Connected, or refused or unreachable (unconnected again), within the limit.
    while (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState
           && !deadline.hasExpired()) {
        SignalWait next(&socket, &QAbstractSocket::stateChanged,
                        std::chrono::milliseconds(deadline.remainingTime()));
        co_await next;
    }
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    co_return connected;
}

} // namespace PortProbe
