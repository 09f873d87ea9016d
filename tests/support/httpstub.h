#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>

// A loopback HTTP/1.1 server for tests and benchmarks: each path answers with a fixed
// status and body, or with a generated body of any size streamed in chunks.
class HttpStub : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        // When set, the body is `size` bytes produced chunk by chunk (for huge downloads).
        qint64 generatedSize = -1;
        std::function<QByteArray(qint64 offset, qint64 length)> generate;
        // Close the connection after this many body bytes (a transfer broken off).
        qint64 cutAfter = -1;
    };

    explicit HttpStub(QObject *parent = nullptr);
    ~HttpStub() override;

    // http://127.0.0.1:<port>
    QUrl baseUrl() const;
    void setResponse(const QString &pathWithQuery, const Response &response);
    void setJson(const QString &pathWithQuery, const QByteArray &json, int status = 200);
    // That path's answer stops after its head and bodyBytes of its body (nothing at all when
    // negative), and the connection then stays open without another byte: a silent server.
    void setSilentAfter(const QString &pathWithQuery, qint64 bodyBytes);
    // More header lines for that path's answer, each ending in "\r\n" ("Content-Encoding: gzip\r\n").
    void setExtraHeaders(const QString &pathWithQuery, const QByteArray &headerLines);
    // That path's body goes out one byte every `interval`: a server that never falls silent
    // for long, yet never gets anywhere either.
    void setTrickle(const QString &pathWithQuery, std::chrono::milliseconds interval);
    // Requests for that path are recorded but wait unanswered until release(): lets a test
    // line up several clients behind one request.
    void hold(const QString &pathWithQuery);
    void release(const QString &pathWithQuery);
    // Connections accepted and not yet closed by either side.
    int openConnections() const;
    // Every request's path and query, in order.
    const QStringList &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // The bytes of a generated body, for computing its digest the same way.
    static QByteArray patternBytes(qint64 offset, qint64 length);

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &target);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QHash<QString, qint64> m_silentAfter;
    QHash<QString, std::chrono::milliseconds> m_trickle;
    QHash<QString, QByteArray> m_extraHeaders;
    QHash<QString, QList<QPointer<QTcpSocket>>> m_held;
    QStringList m_requests;
};
