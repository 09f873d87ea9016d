#include "adb/adbrunner.h"
#include "async/cancellation.h"

#include "support/testenvironment.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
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

    static CommandResult run(const QString &path, double timeout, RunOptions options)
    {
        return QCoro::waitFor(Adb::run(path, {}, timeout, std::move(options)));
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
        QCOMPARE(result.ending, CommandResult::Ending::finished);
        QCOMPARE(result.exitCode, status);
    }

    void openscreenMdnsSwitchedOn_data()
    {
        QTest::addColumn<QByteArray>("operatorValue"); // null: not set
        QTest::addColumn<QString>("seen");
        QTest::newRow("not set: on") << QByteArray() << QStringLiteral("[1]");
        QTest::newRow("operator's 0 kept") << QByteArray("0") << QStringLiteral("[0]");
        QTest::newRow("operator's empty value kept") << QByteArray("") << QStringLiteral("[]");
    }
    void openscreenMdnsSwitchedOn()
    {
        QFETCH(QByteArray, operatorValue);
        QFETCH(QString, seen);
        if (operatorValue.isNull())
            qunsetenv("ADB_MDNS_OPENSCREEN");
        else
            qputenv("ADB_MDNS_OPENSCREEN", operatorValue);
        const auto restore = qScopeGuard([] { qunsetenv("ADB_MDNS_OPENSCREEN"); });
        const QString path = script(QStringLiteral("env"), "echo \"[${ADB_MDNS_OPENSCREEN-unset}]\"; echo \"$HOME\"");
        const CommandResult result = run(path, {}, 5);
        // The rest of the environment still reaches the child.
        QCOMPARE(result.output, seen + QLatin1Char('\n') + qEnvironmentVariable("HOME"));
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
        QCOMPARE(result.ending, CommandResult::Ending::timedOut);
        QCOMPARE(result.output, output);
        // Bounded by the limit plus the kill grace, not by the child's 30 s.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    }

    void exitJustInsideTheLimit()
    {
        const QString path = script(QStringLiteral("quick"), "sleep 0.2; echo late; exit 4");
        const CommandResult result = run(path, {}, 2);
        QCOMPARE(result.exitCode, 4);
        QCOMPARE(result.output, QStringLiteral("late"));
    }

    void grandchildOutlivingTheParentDoesNotHang()
    {
        // adb start-server forks a server that may keep the pipe open.
        const QString path = script(QStringLiteral("daemon"), "(sleep 4) & echo started");
        QElapsedTimer clock;
        clock.start();
        const CommandResult result = run(path, {}, 10);
        QVERIFY(result.succeeded());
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
        QCOMPARE(result.ending, CommandResult::Ending::couldNotStart);
        QVERIFY2(result.output.startsWith(QLatin1String("Could not start adb: ")), qPrintable(result.output));
        QVERIFY(result.output.size() > QStringLiteral("Could not start adb: ").size());
        // The transcript keeps the English line; the operator reads the reason in a text of their language.
        QVERIFY(!result.startError.isEmpty());
        QVERIFY2(result.shownOutput().endsWith(result.startError), qPrintable(result.shownOutput()));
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

    void inputGoesToStdinThenEndOfInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("output");
        // Like adb pair without a code: the prompt, then one line read from stdin.
        QTest::newRow("one line") << QByteArray("123456\n")
                                  << QStringLiteral("Enter pairing code: [123456]\n[end]");
        QTest::newRow("no final line break") << QByteArray("42") << QStringLiteral("Enter pairing code: [42]\n[end]");
        QTest::newRow("empty: null device") << QByteArray() << QStringLiteral("Enter pairing code: [end]");
    }
    void inputGoesToStdinThenEndOfInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, output);
        const QString path = script(QStringLiteral("prompt"),
                                    "printf 'Enter pairing code: '\n"
                                    "while IFS= read -r line || [ -n \"$line\" ]; do echo \"[$line]\"; line=; done\n"
                                    "echo '[end]'");
        RunOptions options;
        options.input = input;
        const CommandResult result = run(path, 5, options);
        QCOMPARE(result.output, output);
        QVERIFY(result.succeeded());
    }

    void cancellation_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("output");
        QTest::newRow("output before the cancel") << QByteArray("echo partial; sleep 30")
                                                  << QStringLiteral("partial\n(cancelled)");
        QTest::newRow("SIGTERM ignored: SIGKILL after the grace")
            << QByteArray("trap '' TERM; echo stubborn; while :; do sleep 0.1; done")
            << QStringLiteral("stubborn\n(cancelled)");
    }
    void cancellation()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, output);
        const QString path = script(QStringLiteral("c-%1").arg(QString::fromLatin1(QTest::currentDataTag()).left(6)), body);
        Cancellation cancellation;
        RunOptions options;
        options.cancellation = &cancellation;
        options.killGrace = std::chrono::milliseconds(300);
        // Cancelled once the child has spoken; the 60 s limit must play no part.
        QTimer::singleShot(300, &cancellation, &Cancellation::cancel);
        QElapsedTimer clock;
        clock.start();
        const CommandResult result = run(path, 60, options);
        QCOMPARE(result.ending, CommandResult::Ending::cancelled);
        QCOMPARE(result.output, output);
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    }

    void cancelledBeforeTheCallStartsNothing()
    {
        const QString marker = m_dir.filePath(QStringLiteral("ran"));
        const QString path = script(QStringLiteral("marker"), "touch '" + marker.toLocal8Bit() + "'");
        Cancellation cancellation;
        cancellation.cancel();
        RunOptions options;
        options.cancellation = &cancellation;
        const CommandResult result = run(path, 5, options);
        QCOMPARE(result, (CommandResult{CommandResult::Ending::cancelled, -1, QStringLiteral("\n(cancelled)"), 0, {}}));
        QVERIFY(!QFile::exists(marker));
    }

    void cancellationThatGoesAwayIsNoCancel()
    {
        const QString path = script(QStringLiteral("slowdone"), "sleep 0.3; echo fine");
        auto cancellation = std::make_unique<Cancellation>();
        RunOptions options;
        options.cancellation = cancellation.get();
        QTimer::singleShot(50, this, [&] { cancellation.reset(); });
        QCOMPARE(run(path, 5, options), CommandResult::exited(0, QStringLiteral("fine")));
        QVERIFY(!cancellation);
    }

    void outputLimit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("output");
        QTest::newRow("under the limit") << QByteArray("printf 'abc'") << qint64(3) << QStringLiteral("abc");
        QTest::newRow("cut") << QByteArray("printf 'abcdef'") << qint64(4) << QStringLiteral("abcd\n[output cut: 2 more bytes]");
        // "é" is two bytes, "€" three, "😀" four: the cut never splits one.
        QTest::newRow("inside a 2-byte character") << QByteArray("printf 'a\303\251b'") << qint64(2)
                                                   << QStringLiteral("a\n[output cut: 3 more bytes]");
        QTest::newRow("inside a 3-byte character") << QByteArray("printf 'a\342\202\254b'") << qint64(3)
                                                   << QStringLiteral("a\n[output cut: 4 more bytes]");
        QTest::newRow("inside a 4-byte character") << QByteArray("printf '\360\237\230\200\360\237\230\200'") << qint64(7)
                                                   << QStringLiteral("\U0001F600\n[output cut: 4 more bytes]");
        QTest::newRow("right after a character") << QByteArray("printf '\303\251\303\251'") << qint64(2)
                                                 << QStringLiteral("\u00E9\n[output cut: 2 more bytes]");
        QTest::newRow("nothing kept") << QByteArray("printf 'abc'") << qint64(0) << QStringLiteral("\n[output cut: 3 more bytes]");
        QTest::newRow("cut then a time-out") << QByteArray("printf 'abcdef'; sleep 30") << qint64(2)
                                             << QStringLiteral("ab\n[output cut: 4 more bytes]\n(timed out after 1 s)");
    }
    void outputLimit()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, limit);
        QFETCH(QString, output);
        const QString path = script(QStringLiteral("o-%1").arg(QString::fromLatin1(QTest::currentDataTag()).left(12)).replace(QLatin1Char(' '), QLatin1Char('_')), body);
        RunOptions options;
        options.outputLimit = limit;
        options.killGrace = std::chrono::milliseconds(300);
        QCOMPARE(run(path, 1, options).output, output);
    }

    void aFloodOfOutputIsCountedNotKept()
    {
        // 50 MB: the pipe is read as it comes, so the child never blocks on a full pipe.
        const QString path = script(QStringLiteral("flood"), "head -c 52428800 /dev/zero | tr '\\0' 'x'; echo; exit 7");
        const CommandResult result = run(path, 60, RunOptions{});
        QCOMPARE(result.exitCode, 7);
        QVERIFY(result.output.startsWith(QString(1 << 20, QLatin1Char('x')) + QStringLiteral("\n[output cut: ")));
        QVERIFY2(result.output.endsWith(QStringLiteral("[output cut: %1 more bytes]").arg(52428801 - (1 << 20))),
                 qPrintable(result.output.right(60)));
    }

    void locateTakesTheFirstExecutableCandidate()
    {
        auto makeAdb = [](const QString &folder) {
            QDir().mkpath(folder + QStringLiteral("/platform-tools"));
            QFile file(folder + QStringLiteral("/platform-tools/adb"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        };
        const QString first = TestEnvironment::freshFolder(QStringLiteral("first"));
        const QString second = TestEnvironment::freshFolder(QStringLiteral("second"));
        const QString empty = TestEnvironment::freshFolder(QStringLiteral("empty"));
        makeAdb(first);
        makeAdb(second);
        const QString tail = QStringLiteral("/platform-tools/adb");
        QCOMPARE(Adb::locate({first + tail, second + tail}), std::optional(first + tail));
        // A folder without an executable adb is passed over, and so is a folder itself.
        QCOMPARE(Adb::locate({empty + tail, first + QStringLiteral("/platform-tools"), second + tail}),
                 std::optional(second + tail));
        QFile::setPermissions(first + tail, QFile::ReadOwner);
        QCOMPARE(Adb::locate({first + tail}), std::nullopt);
        QCOMPARE(Adb::locate(QStringList{}), std::nullopt);
    }

    void candidateOrder()
    {
        const QString tail = QStringLiteral("/platform-tools/adb");
        qputenv("ANDROID_SDK_ROOT", "/sdk-root");
        // A trailing slash is kept as it is.
        qputenv("ANDROID_HOME", "/android-home/");
        QCOMPARE(Adb::sdkCandidatePaths(), (QStringList{QStringLiteral("/android-home/") + tail, QStringLiteral("/sdk-root") + tail}));
        const QStringList all = Adb::candidatePaths();
        const qsizetype home = all.indexOf(QStringLiteral("/android-home/") + tail);
        QVERIFY(home >= 0);
        QCOMPARE(all.mid(home, 2), Adb::sdkCandidatePaths());
        // The SDK's default folder in the home folder comes after the variables.
        QVERIFY(all.indexOf(QDir::homePath() + QStringLiteral("/Android/Sdk") + tail) > home + 1);
        QVERIFY(!all.contains(QStringLiteral("adb")));

        // An empty variable gives "/platform-tools/adb", never the current folder.
        qputenv("ANDROID_HOME", QByteArray());
        qunsetenv("ANDROID_SDK_ROOT");
        QCOMPARE(Adb::sdkCandidatePaths(), QStringList{tail});
        qunsetenv("ANDROID_HOME");
        QCOMPARE(Adb::sdkCandidatePaths(), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestAdbRunner)
#include "tst_adbrunner.moc"
