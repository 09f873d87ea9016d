#include "adb/adbrunner.h"

#include "support/testenvironment.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The runner against real child processes: small shell scripts.
class TestAdbRunner : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString script(const QString &name, const QByteArray &body)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static CommandResult run(const QString &path, const QStringList &args, double timeout,
                             std::chrono::milliseconds grace = std::chrono::milliseconds(500))
    {
        return QCoro::waitFor(Adb::run(path, args, timeout, grace));
    }

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void outputCleaning_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("CRLF") << QByteArray("printf 'Success\\r\\n'") << 0 << QStringLiteral("Success");
        QTest::newRow("CR inside lines") << QByteArray("printf 'a\\r\\nb\\r\\r\\n'") << 0 << QStringLiteral("a\nb");
        QTest::newRow("empty") << QByteArray("exit 0") << 0 << QString();
        QTest::newRow("stdout then stderr") << QByteArray("echo out; echo err >&2; echo out2")
                                            << 0 << QStringLiteral("out\nerr\nout2");
        QTest::newRow("error status kept") << QByteArray("echo nope; exit 3") << 3 << QStringLiteral("nope");
        QTest::newRow("white space trimmed, inner lines kept")
            << QByteArray("printf '\\n  \\t a\\n\\n b \\n\\n'") << 0 << QStringLiteral("a\n\n b");
        QTest::newRow("invalid UTF-8") << QByteArray("printf 'ok\\377\\376done'") << 0
                                       << QStringLiteral("ok\uFFFD\uFFFDdone");
        QTest::newRow("stdin is at end at once")
            << QByteArray("printf 'Enter pairing code: '; read code || echo 'no code'; exit 1") << 1
            << QStringLiteral("Enter pairing code: no code");
        QTest::newRow("arguments arrive as they are")
            << QByteArray("for a in \"$@\"; do echo \"[$a]\"; done") << 0
            << QStringLiteral("[two words]\n[$HOME]\n[a;b]");
    }
    void outputCleaning()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, output);
        const QString path = script(QStringLiteral("s-%1").arg(QString::fromLatin1(QTest::currentDataTag())).replace(QLatin1Char(' '), QLatin1Char('_')), body);
        const CommandResult result = run(path, {QStringLiteral("two words"), QStringLiteral("$HOME"), QStringLiteral("a;b")}, 5);
        QCOMPARE(result.output, output);
        QCOMPARE(result.status, status);
    }

    void timeouts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("output");
        QTest::newRow("output before the limit") << QByteArray("echo word; sleep 30") << 1.0
                                                 << QStringLiteral("word\n(timed out after 1 s)");
        QTest::newRow("no output") << QByteArray("sleep 30") << 1.0 << QStringLiteral("\n(timed out after 1 s)");
        QTest::newRow("fraction dropped") << QByteArray("sleep 30") << 1.9 << QStringLiteral("\n(timed out after 1 s)");
        QTest::newRow("SIGTERM ignored") << QByteArray("trap '' TERM; echo stubborn; while :; do sleep 0.1; done")
                                         << 1.0 << QStringLiteral("stubborn\n(timed out after 1 s)");
        QTest::newRow("grandchild holds the pipe")
            << QByteArray("(trap '' TERM; sleep 4) & echo parent; sleep 30") << 1.0
            << QStringLiteral("parent\n(timed out after 1 s)");
    }
    void timeouts()
    {
        QFETCH(QByteArray, body);
        QFETCH(double, limit);
        QFETCH(QString, output);
        const QString path = script(QStringLiteral("t-%1").arg(QString::fromLatin1(QTest::currentDataTag())).replace(QLatin1Char(' '), QLatin1Char('_')), body);
        QElapsedTimer clock;
        clock.start();
        const CommandResult result = run(path, {}, limit);
        QCOMPARE(result.status, CommandResult::timedOut);
        QCOMPARE(result.output, output);
        // Bounded by the limit plus the kill grace, not by the child's 30 s.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    }

    void exitJustInsideTheLimit()
    {
        const QString path = script(QStringLiteral("quick"), "sleep 0.2; echo late; exit 4");
        const CommandResult result = run(path, {}, 2);
        QCOMPARE(result.status, 4);
        QCOMPARE(result.output, QStringLiteral("late"));
    }

    void grandchildOutlivingTheParentDoesNotHang()
    {
        // adb start-server forks a server that may keep the pipe open.
        const QString path = script(QStringLiteral("daemon"), "(sleep 4) & echo started");
        QElapsedTimer clock;
        clock.start();
        const CommandResult result = run(path, {}, 10);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output, QStringLiteral("started"));
        QVERIFY(clock.elapsed() < 3000);
    }

    void launchFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/platform-tools/adb");
        QTest::newRow("not executable") << QStringLiteral("NOT_EXECUTABLE");
    }
    void launchFailures()
    {
        QFETCH(QString, path);
        if (path == QLatin1String("NOT_EXECUTABLE")) {
            path = m_dir.filePath(QStringLiteral("plain"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const CommandResult result = run(path, {}, 2);
        QCOMPARE(result.status, CommandResult::launchFailed);
        QVERIFY2(result.output.startsWith(QLatin1String("Could not start adb: ")), qPrintable(result.output));
        QVERIFY(result.output.size() > QStringLiteral("Could not start adb: ").size());
    }

    void eventLoopKeepsTurningDuringARun()
    {
        const QString path = script(QStringLiteral("slow"), "sleep 0.5");
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(20);
        run(path, {}, 5);
        QVERIFY2(ticks > 5, qPrintable(QString::number(ticks)));
    }

    void locateFollowsTheCandidateOrder()
    {
        auto makeAdb = [](const QString &folder) {
            QDir().mkpath(folder + QStringLiteral("/platform-tools"));
            QFile file(folder + QStringLiteral("/platform-tools/adb"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        };
        const QString home = TestEnvironment::freshFolder(QStringLiteral("android-home"));
        const QString sdkRoot = TestEnvironment::freshFolder(QStringLiteral("sdk-root"));
        makeAdb(home);
        makeAdb(sdkRoot);

        qputenv("ANDROID_SDK_ROOT", sdkRoot.toLocal8Bit());
        QCOMPARE(Adb::locate(), std::optional<QString>(sdkRoot + QStringLiteral("/platform-tools/adb")));

        // ANDROID_HOME wins over ANDROID_SDK_ROOT; a trailing slash is kept as it is.
        qputenv("ANDROID_HOME", (home + QLatin1Char('/')).toLocal8Bit());
        QCOMPARE(Adb::locate(), std::optional<QString>(home + QStringLiteral("//platform-tools/adb")));

        // A folder without an executable adb is passed over.
        qputenv("ANDROID_HOME", TestEnvironment::freshFolder(QStringLiteral("empty")).toLocal8Bit());
        QCOMPARE(Adb::locate(), std::optional<QString>(sdkRoot + QStringLiteral("/platform-tools/adb")));

        // The SDK's default folder in the home folder, when no variable helps.
        qunsetenv("ANDROID_HOME");
        qunsetenv("ANDROID_SDK_ROOT");
        const QString defaultSdk = QDir::homePath() + QStringLiteral("/Android/Sdk");
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/adb"))) {
            QCOMPARE(Adb::locate(), std::nullopt);
        }
        makeAdb(defaultSdk);
        QCOMPARE(Adb::locate(), std::optional<QString>(defaultSdk + QStringLiteral("/platform-tools/adb")));
        QDir(defaultSdk).removeRecursively();

        // An empty variable gives "/platform-tools/adb", never the current folder.
        qputenv("ANDROID_HOME", QByteArray());
        QVERIFY(Adb::candidatePaths().contains(QStringLiteral("/platform-tools/adb")));
        qunsetenv("ANDROID_HOME");
    }
};

QTEST_GUILESS_MAIN(TestAdbRunner)
#include "tst_adbrunner.moc"
