#include "setup/portprobe.h"

#include <QCoro/QCoroAbstractSocket>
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
    socket.connectToHost(host, quint16(url.port()));
    const bool connected = co_await qCoro(socket).waitForConnected(limit);
    socket.abort();
    co_return connected;
}

} // namespace PortProbe
