#include "async/cancellation.h"
#include "async/signalwait.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <QThread>

#include <memory>

using namespace std::chrono_literals;

class Emitter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void emitTwice(int first, int second)
    {
        Q_EMIT fired(first);
        Q_EMIT fired(second);
    }
Q_SIGNALS:
    void fired(int value);
    void pair(int number, const QString &text);
};

struct Outcome
{
    bool resumed = false;
    std::optional<int> value;
};

// Runs detached, as the program's own waits do: nothing owns the task, so a wait that never
// ends would leak its frame (LeakSanitizer reports it) and one that ends twice would crash.
QCoro::Task<> waitInto(const Emitter *emitter, Outcome *outcome, std::optional<std::chrono::milliseconds> limit = {},
                       const Cancellation *cancel = nullptr)
{
    SignalWait wait(emitter, &Emitter::fired, limit, cancel);
    outcome->value = co_await wait;
    outcome->resumed = true;
}

class TestSignalWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstEmissionWinsAndResumesFromTheEventLoop()
    {
        Emitter emitter;
        Outcome outcome;
        waitInto(&emitter, &outcome, 5s);
        emitter.emitTwice(1, 2);
        // Not inside the emission: the sender finishes what it was doing first.
        QVERIFY(!outcome.resumed);
        QTRY_VERIFY(outcome.resumed);
        QCOMPARE(outcome.value, std::optional<int>(1));
        // Emissions after the wait ended reach nothing.
        emitter.emitTwice(3, 4);
        QCoreApplication::processEvents();
        QCOMPARE(outcome.value, std::optional<int>(1));
    }

    void endsWithoutAValue_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("time limit passes, then the signal comes") << QStringLiteral("limit");
        QTest::newRow("sender deleted while waiting") << QStringLiteral("deleted");
        QTest::newRow("cancelled while waiting") << QStringLiteral("cancelled");
        QTest::newRow("cancelled before waiting") << QStringLiteral("cancelled first");
        QTest::newRow("sender gone before waiting") << QStringLiteral("no sender");
        QTest::newRow("cancellation gone while waiting") << QStringLiteral("cancellation deleted");
    }
    void endsWithoutAValue()
    {
        QFETCH(QString, how);
        auto emitter = std::make_unique<Emitter>();
        auto cancel = std::make_unique<Cancellation>();
        Outcome outcome;
        if (how == QLatin1String("cancelled first"))
            cancel->cancel();
        if (how == QLatin1String("no sender"))
            emitter.reset();
        waitInto(emitter.get(), &outcome, how == QLatin1String("limit") ? std::optional(1ms) : std::nullopt, cancel.get());
        if (how == QLatin1String("deleted"))
            emitter.reset();
        else if (how == QLatin1String("cancelled"))
            cancel->cancel();
        else if (how == QLatin1String("cancellation deleted"))
            cancel.reset();
        QTRY_VERIFY(outcome.resumed);
        QCOMPARE(outcome.value, std::nullopt);
        if (emitter) {
            emitter->emitTwice(1, 2);
            if (cancel)
                cancel->cancel();
            QCoreApplication::processEvents();
            QCOMPARE(outcome.value, std::nullopt);
        }
    }

    // A sender on another thread reaches the wait through queued calls: both are posted before
    // the first is delivered.
    void queuedEmissionsFromAnotherThread()
    {
        QThread thread;
        auto *emitter = new Emitter;
        emitter->moveToThread(&thread);
        connect(&thread, &QThread::finished, emitter, &QObject::deleteLater);
        thread.start();
        Outcome outcome;
        waitInto(emitter, &outcome, 5s);
        QMetaObject::invokeMethod(emitter, [emitter] { emitter->emitTwice(5, 6); }, Qt::BlockingQueuedConnection);
        QTRY_VERIFY(outcome.resumed);
        QCOMPARE(outcome.value, std::optional<int>(5));
        QCoreApplication::processEvents();
        thread.quit();
        thread.wait();
    }

    void signalOfSeveralArgumentsGivesATuple()
    {
        Emitter emitter;
        std::optional<std::tuple<int, QString>> got;
        bool resumed = false;
        [](Emitter *e, std::optional<std::tuple<int, QString>> *out, bool *done) -> QCoro::Task<> {
            SignalWait wait(e, &Emitter::pair);
            *out = co_await wait;
            *done = true;
        }(&emitter, &got, &resumed);
        Q_EMIT emitter.pair(7, QStringLiteral("seven"));
        QTRY_VERIFY(resumed);
        QCOMPARE(got, std::optional(std::make_tuple(7, QStringLiteral("seven"))));
    }
};

QTEST_GUILESS_MAIN(TestSignalWait)
#include "tst_signalwait.moc"
