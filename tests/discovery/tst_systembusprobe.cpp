#include "discovery/systembusprobe.h"

#include <QCoro/QCoroTask>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Answer = SystemBusProbe::Answer;

Q_DECLARE_METATYPE(SystemBusProbe::Answer)

// A bus daemon as it may misbehave: it answers the authentication with `greeting` (nothing when
// empty), then the first message with `reply`; or hangs up at once.
class ScriptedDaemon : public QObject
{
    Q_OBJECT
public:
    ScriptedDaemon(const QString &path, QByteArray greeting, QByteArray reply, bool hangUp)
    {
        m_server.listen(path);
        connect(&m_server, &QLocalServer::newConnection, this, [=, this] {
            QLocalSocket *client = m_server.nextPendingConnection();
            if (hangUp) {
                client->disconnectFromServer();
                return;
            }
            connect(client, &QLocalSocket::readyRead, client, [=, this] {
                m_received += client->readAll();
                if (!greeting.isEmpty() && m_received.contains("AUTH EXTERNAL") && !m_greeted) {
                    m_greeted = true;
                    client->write(greeting);
                }
                if (!reply.isEmpty() && m_received.contains("Hello") && !m_replied) {
                    m_replied = true;
                    client->write(reply);
                }
            });
        });
    }
    QByteArray received() const { return m_received; }

private:
    QLocalServer m_server;
    QByteArray m_received;
    bool m_greeted = false;
    bool m_replied = false;
};

class TestSystemBusProbe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("hangUp");
        QTest::addColumn<Answer>("expected");
        // A stuck dbus-daemon: the connection is accepted, and nothing ever comes.
        QTest::newRow("accepts, never answers") << QByteArray() << QByteArray() << false << Answer::silent;
        QTest::newRow("authenticates, never greets") << QByteArray("OK 0123456789abcdef\r\n") << QByteArray() << false
                                                     << Answer::silent;
        QTest::newRow("authenticates and greets") << QByteArray("OK 0123456789abcdef\r\n") << QByteArray("l\x02\x00\x01", 4)
                                                  << false << Answer::answered;
        QTest::newRow("refuses us") << QByteArray("REJECTED EXTERNAL\r\n") << QByteArray() << false << Answer::answered;
        QTest::newRow("hangs up") << QByteArray() << QByteArray() << true << Answer::answered;
    }
    void answers()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(QByteArray, reply);
        QFETCH(bool, hangUp);
        QFETCH(Answer, expected);
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bus"));
        ScriptedDaemon daemon(path, greeting, reply, hangUp);
        const Answer answer = QCoro::waitFor(SystemBusProbe::probe(QStringLiteral("unix:path=") + path, 300ms));
        QCOMPARE(answer, expected);
        if (!hangUp)
            QVERIFY2(daemon.received().startsWith(QByteArray(1, '\0') + "AUTH EXTERNAL "), daemon.received().constData());
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("nothing listens") << QStringLiteral("unix:path=/nonexistent/bus") << Answer::absent;
        QTest::newRow("tcp is left to QtDBus") << QStringLiteral("tcp:host=127.0.0.1,port=1") << Answer::untested;
        QTest::newRow("no path") << QStringLiteral("unix:guid=00") << Answer::untested;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(Answer, expected);
        QCOMPARE(QCoro::waitFor(SystemBusProbe::probe(address, 300ms)), expected);
    }

    // The real daemon, as the desktop runs it, greets the probe.
    void realDaemonAnswers()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        const QTemporaryDir dir;
        const QString address = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("bus"));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--address=") + address, QStringLiteral("--print-address")});
        QVERIFY(process.waitForReadyRead(10000));
        const QByteArray printed = process.readAll();
        const Answer answer = QCoro::waitFor(SystemBusProbe::probe(address, 5s));
        process.terminate();
        process.waitForFinished();
        QVERIFY2(answer == Answer::answered, printed.constData());
    }
};

QTEST_GUILESS_MAIN(TestSystemBusProbe)
#include "tst_systembusprobe.moc"
