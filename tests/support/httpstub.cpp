#include "support/httpstub.h"

#include <QTcpSocket>
#include <QTimer>

HttpStub::HttpStub(QObject *parent)
    : QObject(parent)
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("HttpStub: cannot listen on loopback");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

HttpStub::~HttpStub() { m_server.close(); }

QUrl HttpStub::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void HttpStub::setResponse(const QString &pathWithQuery, const Response &response)
{
    m_responses.insert(pathWithQuery, response);
}

void HttpStub::setJson(const QString &pathWithQuery, const QByteArray &json, int status)
{
    Response response;
    response.status = status;
    response.body = json;
    setResponse(pathWithQuery, response);
}

void HttpStub::setSilentAfter(const QString &pathWithQuery, qint64 bodyBytes)
{
    m_silentAfter.insert(pathWithQuery, bodyBytes);
}

void HttpStub::setTrickle(const QString &pathWithQuery, std::chrono::milliseconds interval)
{
    m_trickle.insert(pathWithQuery, interval);
}

void HttpStub::setExtraHeaders(const QString &pathWithQuery, const QByteArray &headerLines)
{
    m_extraHeaders.insert(pathWithQuery, headerLines);
}

int HttpStub::openConnections() const
{
    int open = 0;
    for (const QTcpSocket *socket : findChildren<QTcpSocket *>()) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

QByteArray HttpStub::patternBytes(qint64 offset, qint64 length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    // Through the raw pointer: QByteArray::operator[] checks for sharing on every byte,
    // which made gigabyte bodies cost the server more CPU than the client under test.
    char *data = bytes.data();
    for (qint64 i = 0; i < length; ++i)
        data[i] = char(((offset + i) * 131 + ((offset + i) >> 12)) & 0xff);
    return bytes;
}

void HttpStub::serve(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (socket->property("answered").toBool() || !request.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    m_requests << target;
    if (const auto held = m_held.find(target); held != m_held.end()) {
        held->append(socket);
        return;
    }
    answer(socket, target);
}

void HttpStub::hold(const QString &pathWithQuery) { m_held.insert(pathWithQuery, {}); }

void HttpStub::release(const QString &pathWithQuery)
{
    const QList<QPointer<QTcpSocket>> waiting = m_held.take(pathWithQuery);
    for (const QPointer<QTcpSocket> &socket : waiting) {
        if (socket)
            answer(socket, pathWithQuery);
    }
}

void HttpStub::answer(QTcpSocket *socket, const QString &target)
{
    const auto found = m_responses.constFind(target);
    Response response = found != m_responses.constEnd() ? *found : Response{404, "not found", -1, {}, -1};
    const qint64 size = response.generate ? response.generatedSize : response.body.size();
    const auto silent = m_silentAfter.constFind(target);
    if (silent != m_silentAfter.constEnd() && *silent < 0)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Stub\r\n";
    head += "Content-Length: " + QByteArray::number(size) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n" + m_extraHeaders.value(target) + "\r\n";
    socket->write(head);

    if (const auto trickle = m_trickle.constFind(target); trickle != m_trickle.constEnd()) {
        // The timer belongs to the socket, so it stops when the client hangs up.
        auto *drip = new QTimer(socket);
        auto offset = std::make_shared<qint64>(0);
        connect(drip, &QTimer::timeout, socket, [socket, drip, response, offset, size] {
            if (*offset >= size) {
                drip->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(response.generate ? response.generate(*offset, 1) : response.body.mid(*offset, 1));
            ++*offset;
        });
        drip->start(*trickle);
        return;
    }

    if (silent != m_silentAfter.constEnd()) {
        const qint64 sent = qMin(*silent, size);
        socket->write(response.generate ? response.generate(0, sent) : response.body.left(sent));
        return;
    }
    const qint64 limit = response.cutAfter >= 0 ? qMin(response.cutAfter, size) : size;
    if (!response.generate) {
        socket->write(response.body.left(limit));
        if (response.cutAfter >= 0)
            socket->flush(), socket->abort();
        else
            socket->disconnectFromHost();
        return;
    }
    // Generated bodies go out a chunk at a time as the socket drains, so the stub's own
    // memory stays flat whatever the size.
    auto offset = std::make_shared<qint64>(0);
    auto pump = [socket, response, offset, limit] {
        constexpr qint64 chunk = 256 * 1024;
        while (*offset < limit && socket->bytesToWrite() < 2 * chunk) {
            const qint64 length = qMin(chunk, limit - *offset);
            socket->write(response.generate(*offset, length));
            *offset += length;
        }
        if (*offset >= limit && socket->bytesToWrite() == 0) {
            if (response.cutAfter >= 0)
                socket->abort();
            else
                socket->disconnectFromHost();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}
