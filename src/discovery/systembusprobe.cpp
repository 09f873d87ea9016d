#include "discovery/systembusprobe.h"

#include "async/signalwait.h"
#include "async/waker.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QUrl>
#include <QtEndian>

#include <unistd.h>

namespace SystemBusProbe {

namespace {

struct SocketAddress
{
    QString name;
    bool abstract = false;
};

// "unix:path=/run/dbus/system_bus_socket,guid=..." -> the socket; values are percent-encoded.
std::optional<SocketAddress> unixSocket(const QString &address)
{
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0 || address.first(colon) != QLatin1String("unix"))
        return std::nullopt;
    const QStringList pairs = address.mid(colon + 1).split(QLatin1Char(','));
    for (const QString &pair : pairs) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
        if (value.isEmpty())
            continue;
        if (key == QLatin1String("path"))
            return SocketAddress{value, false};
        if (key == QLatin1String("abstract"))
            return SocketAddress{value, true};
    }
    return std::nullopt;
}

void align(QByteArray &bytes, int boundary)
{
    while (bytes.size() % boundary)
        bytes.append('\0');
}

// org.freedesktop.DBus.Hello as the first message of a connection, little-endian, serial 1.
QByteArray helloMessage()
{
    QByteArray message("l\x01\x00\x01", 4);
    const auto appendUint32 = [&](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        message.append(bytes, 4);
    };
    appendUint32(0); // body length
    appendUint32(1); // serial
    appendUint32(0); // header fields' length, set below
    const qsizetype fieldsStart = message.size();
    const auto field = [&](char code, char type, const QByteArray &value) {
        align(message, 8);
        message.append(code).append('\x01').append(type).append('\0');
        align(message, 4);
        appendUint32(quint32(value.size()));
        message.append(value).append('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    qToLittleEndian(quint32(message.size() - fieldsStart), message.data() + 12);
    align(message, 8);
    return message;
}

} // namespace

QString systemBusAddress()
{
    const QString configured = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (configured.isEmpty())
        return QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
    return configured.section(QLatin1Char(';'), 0, 0);
}

QCoro::Task<Answer> probe(QString address, std::chrono::milliseconds limit, const Cancellation *cancel)
{
    const std::optional<SocketAddress> where = unixSocket(address);
    if (!where)
        co_return Answer::untested;
    QDeadlineTimer deadline(limit);
    const auto left = [&] { return std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)); };

    QLocalSocket socket;
    if (where->abstract)
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(where->name);
    while (socket.state() == QLocalSocket::ConnectingState && !deadline.hasExpired()) {
        SignalWait next(&socket, &QLocalSocket::stateChanged, left(), cancel);
        if (!co_await next)
            break;
    }
    if (socket.state() == QLocalSocket::UnconnectedState)
        co_return Answer::absent;
    if (socket.state() != QLocalSocket::ConnectedState)
        co_return Answer::silent;

    // SASL EXTERNAL with our uid, as every D-Bus client starts; then Hello, whose answer is the
    // daemon's first message. A daemon that hangs up has answered too, in its way.
    Waker nudge;
    QObject::connect(&socket, &QLocalSocket::readyRead, &nudge, &Waker::woken);
    QObject::connect(&socket, &QLocalSocket::disconnected, &nudge, &Waker::woken);
    QByteArray received;
    const auto receive = [&]() -> QCoro::Task<bool> {
        SignalWait more(&nudge, &Waker::woken, left(), cancel);
        const bool nudged = bool(co_await more);
        received += socket.readAll();
        co_return nudged;
    };
    socket.write(QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(uint(::getuid())).toHex() + "\r\n");
    while (!received.contains("\r\n")) {
        if (socket.state() != QLocalSocket::ConnectedState)
            co_return Answer::answered;
        QCoro::Task<bool> receiving = receive();
        if (!co_await receiving)
            co_return Answer::silent;
    }
    if (!received.startsWith("OK "))
        co_return Answer::answered; // refused: alive, and QtDBus will say why
    received.remove(0, received.indexOf("\r\n") + 2);
    socket.write("BEGIN\r\n" + helloMessage());
    while (received.isEmpty() && socket.state() == QLocalSocket::ConnectedState) {
        QCoro::Task<bool> receiving = receive();
        if (!co_await receiving)
            co_return Answer::silent;
    }
    co_return Answer::answered;
}

} // namespace SystemBusProbe
