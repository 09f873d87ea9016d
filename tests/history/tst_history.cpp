#include "base/messages.h"
#include "history/history.h"

#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <memory>

namespace {

QJsonObject entry(const QString &finished, const QString &serialNumber, bool success, const QString &message = {})
{
    return {{QStringLiteral("finished"), finished},
            {QStringLiteral("screen"), QStringLiteral("Panel A10 \u2022 Android 14")},
            {QStringLiteral("adbSerial"), QStringLiteral("192.168.1.50:41567")},
            {QStringLiteral("serialNumber"), serialNumber},
            {QStringLiteral("success"), success},
            {QStringLiteral("message"), message}};
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray line(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n'; }

QList<History::Record> records(const QList<QJsonObject> &lines)
{
    QList<History::Record> read;
    for (const QJsonObject &each : lines)
        read << History::Record::fromJson(each);
    return read;
}

QList<QJsonObject> lines(const QList<History::Record> &records)
{
    QList<QJsonObject> written;
    for (const History::Record &each : records)
        written << each.toJson();
    return written;
}

} // namespace

// history.jsonl: what one run appends, what a reader makes of a damaged file, appends from
// several writers at once, and the CSV export.
class TestHistory : public QObject
{
    Q_OBJECT

    QString m_folder;

    QString freshFile() { return TestEnvironment::freshFolder(QStringLiteral("history")) + QStringLiteral("/history.jsonl"); }

private Q_SLOTS:
    void initTestCase() { m_folder = TestEnvironment::isolate(); }

    void roundTrip()
    {
        const QString path = TestEnvironment::freshFolder(QStringLiteral("history")) + QStringLiteral("/sub/folder/history.jsonl");
        QCOMPARE(lines(History::read(path)), QList<QJsonObject>{}); // no file yet: no history
        QJsonObject withLog = entry(QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("R58M123ABCD"), true,
                                    QStringLiteral("Done."));
        // Line feeds, quotes and text beyond the BMP stay inside their one line.
        withLog.insert(QStringLiteral("log"), QStringLiteral("$ adb pair\nline \"two\"\r\n\U0001F4FA end"));
        withLog.insert(QStringLiteral("steps"), QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Pair")}}});
        withLog.insert(QStringLiteral("model"), QJsonValue(QJsonValue::Null));
        const QList<QJsonObject> entries{withLog, entry(QStringLiteral("2024-05-01T11:00:00.000Z"), {}, false, QStringLiteral("x"))};
        for (const History::Record &each : records(entries)) {
            QString error;
            QVERIFY2(History::append(path, each, &error), qPrintable(error));
            QVERIFY(error.isEmpty());
        }
        QCOMPARE(contents(path).count('\n'), 2);
        QStringList warnings;
        QCOMPARE(lines(History::read(path, &warnings)), entries);
        QCOMPARE(warnings, QStringList{});
    }

    // No file yet is an empty history; a file that is there and cannot be read is not, and
    // says why in the system's words.
    void readTellsMissingFromUnreadable_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no file yet") << QStringLiteral("none") << QString();
        QTest::newRow("no folder yet") << QStringLiteral("no folder") << QString();
        QTest::newRow("a folder in its place") << QStringLiteral("folder") << QStringLiteral("Is a directory");
        QTest::newRow("no permission") << QStringLiteral("unreadable") << QStringLiteral("Permission denied");
    }
    void readTellsMissingFromUnreadable()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        QString path = freshFile();
        if (obstacle == QStringLiteral("no folder")) {
            path = QFileInfo(path).absolutePath() + QStringLiteral("/missing/history.jsonl");
        } else if (obstacle == QStringLiteral("folder")) {
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else if (obstacle == QStringLiteral("unreadable")) {
            write(path, line(entry(QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("A"), true)));
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
            QFile probe(path);
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission (root)");
        }
        QString error = QStringLiteral("left over");
        QStringList warnings;
        QCOMPARE(lines(History::read(path, &warnings, &error)), QList<QJsonObject>{});
        QCOMPARE(error, reason);
        QCOMPARE(warnings, QStringList{});
        // The older call still reads it as no history at all.
        QCOMPARE(lines(History::read(path)), QList<QJsonObject>{});
    }

    void appendFailsWithReason()
    {
        // A folder where the file should be: the append says so instead of losing the entry silently.
        const QString path = TestEnvironment::freshFolder(QStringLiteral("history"));
        QString error;
        QVERIFY(!History::append(path, History::Record(), &error));
        QVERIFY2(error.contains(path), qPrintable(error));
    }

    // A crash can leave half a line at the end; another writer's bug a bad line anywhere.
    // Both are skipped with a warning naming the line, the rest is read, the file untouched.
    void damagedLines_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<bool>("last"); // the bad line ends the file without a line feed
        QTest::addColumn<int>("badLine");
        QTest::newRow("torn last line") << QByteArray("{\"finished\":\"2024-05-01T12:00:00.000Z\",\"screen\":\"Pan") << true << 3;
        QTest::newRow("malformed middle line") << QByteArray("not json at all\n") << false << 2;
        QTest::newRow("array, not object") << QByteArray("[1,2,3]\n") << false << 2;
        QTest::newRow("two objects on a line") << QByteArray("{\"a\":1}{\"b\":2}\n") << false << 2;
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe{\n", 5) << false << 2;
    }
    void damagedLines()
    {
        QFETCH(QByteArray, bad);
        QFETCH(bool, last);
        QFETCH(int, badLine);
        const QString path = freshFile();
        const QJsonObject first = entry(QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("A"), true);
        const QJsonObject second = entry(QStringLiteral("2024-05-01T11:00:00.000Z"), QStringLiteral("B"), false);
        const QByteArray bytes = last ? line(first) + line(second) + bad : line(first) + bad + "\n" + line(second);
        write(path, bytes);

        QStringList warnings;
        QCOMPARE(lines(History::read(path, &warnings)), (QList<QJsonObject>{first, second}));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(path + QLatin1Char(':') + QString::number(badLine) + QLatin1Char(':')),
                 qPrintable(warnings.first()));
        QCOMPARE(contents(path), bytes);
    }

    // The run after a crash appends to a file whose last line was torn: its own entry must
    // not be glued onto the torn half and lost with it.
    void appendAfterTornLine()
    {
        const QString path = freshFile();
        const QJsonObject first = entry(QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("A"), true);
        const QByteArray torn = "{\"finished\":\"2024-05-01T12:00:00.000Z\",\"scr";
        write(path, line(first) + torn);
        const QJsonObject next = entry(QStringLiteral("2024-05-02T09:00:00.000Z"), QStringLiteral("B"), true);
        QVERIFY(History::append(path, History::Record::fromJson(next)));
        QStringList warnings;
        QCOMPARE(lines(History::read(path, &warnings)), (QList<QJsonObject>{first, next}));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(contents(path).startsWith(line(first) + torn)); // what was there stays as it was
    }

    // Windows and command lines append at once: this process from two threads, and another
    // process, each many lines of 10 KB. No line may be cut into or mixed with another.
    void concurrentAppends()
    {
        const QString path = freshFile();
        constexpr int perWriter = 150;
        const QString padding(10 * 1024, QLatin1Char('x'));

        QProcess other;
        other.setProgram(QStringLiteral("python3"));
        // One write() of the whole line on an O_APPEND descriptor, as History::append does.
        other.setArguments({QStringLiteral("-c"),
                            QStringLiteral("import json, os, sys\n"
                                           "fd = os.open(sys.argv[1], os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)\n"
                                           "for i in range(int(sys.argv[2])):\n"
                                           "    os.write(fd, (json.dumps({'writer': 'process', 'n': i, 'pad': 'y' * 10240},"
                                           " separators=(',', ':')) + '\\n').encode())\n"),
                            path, QString::number(perWriter)});
        other.start();
        QVERIFY2(other.waitForStarted(10000), qPrintable(other.errorString()));

        const auto writer = [&](const QString &name) {
            return QThread::create([&, name] {
                for (int i = 0; i < perWriter; ++i) {
                    History::append(path, History::Record::fromJson({{QStringLiteral("writer"), name},
                                                                     {QStringLiteral("n"), i},
                                                                     {QStringLiteral("pad"), padding}}));
                }
            });
        };
        std::unique_ptr<QThread> one(writer(QStringLiteral("one")));
        std::unique_ptr<QThread> two(writer(QStringLiteral("two")));
        one->start();
        two->start();
        QVERIFY(one->wait(60000));
        QVERIFY(two->wait(60000));
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 0);

        QStringList warnings;
        const QList<QJsonObject> entries = lines(History::read(path, &warnings));
        QCOMPARE(warnings, QStringList{});
        QCOMPARE(entries.size(), 3 * perWriter);
        QHash<QString, int> next;
        for (const QJsonObject &each : entries) {
            const QString name = each.value(QStringLiteral("writer")).toString();
            // Each writer's lines arrive whole and in its own order.
            QCOMPARE(each.value(QStringLiteral("n")).toInt(), next.value(name));
            next[name] = next.value(name) + 1;
        }
        QCOMPARE(next.size(), 3);
    }

    void lastSuccess_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("newest"); // empty: none
        QTest::newRow("newest success by serial number") << QStringLiteral("R58M123ABCD") << QStringLiteral("2024-05-03T08:00:00.000Z");
        QTest::newRow("by adb serial") << QStringLiteral("192.168.1.60:5555") << QStringLiteral("2024-05-02T08:00:00.000Z");
        QTest::newRow("only failures") << QStringLiteral("FAILED1") << QString();
        QTest::newRow("unknown screen") << QStringLiteral("NOSUCH") << QString();
        QTest::newRow("empty serial") << QString() << QString();
    }
    void lastSuccess()
    {
        QFETCH(QString, serial);
        QFETCH(QString, newest);
        QJsonObject byAdbSerial = entry(QStringLiteral("2024-05-02T08:00:00.000Z"), {}, true);
        byAdbSerial.insert(QStringLiteral("adbSerial"), QStringLiteral("192.168.1.60:5555"));
        QJsonObject unreadableTime = entry(QStringLiteral("yesterday"), QStringLiteral("R58M123ABCD"), true);
        const QList<QJsonObject> entries{
            entry(QStringLiteral("2024-05-01T08:00:00.000Z"), QStringLiteral("R58M123ABCD"), true),
            entry(QStringLiteral("2024-05-03T08:00:00.000Z"), QStringLiteral("R58M123ABCD"), true),
            // Written later, but an earlier time and a failure: neither counts.
            entry(QStringLiteral("2024-05-02T08:00:00.000Z"), QStringLiteral("R58M123ABCD"), true),
            entry(QStringLiteral("2024-05-04T08:00:00.000Z"), QStringLiteral("R58M123ABCD"), false),
            unreadableTime,
            byAdbSerial,
            entry(QStringLiteral("2024-05-05T08:00:00.000Z"), QStringLiteral("FAILED1"), false),
            // A run that never learned the serial number has an empty one: no match for "".
            entry(QStringLiteral("2024-05-06T08:00:00.000Z"), {}, true),
            // Another kind of line, whatever it holds, is no run of a screen.
            [] {
                QJsonObject other = entry(QStringLiteral("2024-05-07T08:00:00.000Z"), QStringLiteral("R58M123ABCD"), true);
                other.insert(QStringLiteral("kind"), QStringLiteral("enrollmentQr"));
                return other;
            }(),
        };
        const std::optional<QDateTime> found = History::lastSuccess(records(entries), serial);
        if (newest.isEmpty())
            QCOMPARE(found, std::nullopt);
        else
            QCOMPARE(found, std::optional(QDateTime::fromString(newest, Qt::ISODateWithMs)));
    }

    // How a run ended is read from its outcome, never from its message: a line written in another
    // language, or before the message was reworded, still shows as cancelled. Lines from before
    // outcomes were stored fall back to the message, in English or in today's language.
    void outcome_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("readIn"); // the operator's language when reading
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("reason");

        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/tessary_de.qm")));
        QCoreApplication::installTranslator(&german);
        const QString cancelledInGerman = Messages::cancelled();
        QCoreApplication::removeTranslator(&german);
        QVERIFY(cancelledInGerman != Messages::cancelled());

        const auto line = [](bool success, const QString &message, const QString &outcome = {},
                             const QString &reason = {}) {
            QJsonObject object = entry(QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("R58M123ABCD"), success, message);
            if (!outcome.isEmpty())
                object.insert(QStringLiteral("outcome"), outcome);
            if (!reason.isEmpty())
                object.insert(QStringLiteral("reason"), reason);
            return object;
        };
        const QString cancelled = QStringLiteral("cancelled");
        const QString failed = QStringLiteral("failed");
        QTest::newRow("cancelled, written in German") << line(false, cancelledInGerman, cancelled, cancelled) << QString() << cancelled
                                                      << cancelled;
        QTest::newRow("cancelled, reworded since") << line(false, QStringLiteral("Stopped by the operator."), cancelled, cancelled)
                                                   << QStringLiteral("de") << cancelled << cancelled;
        QTest::newRow("failed, message reading like a cancel")
            << line(false, Messages::cancelled(), failed, QStringLiteral("downloadFailed")) << QString() << failed
            << QStringLiteral("downloadFailed");
        QTest::newRow("succeeded") << line(true, Messages::success(), QStringLiteral("succeeded"), QStringLiteral("none"))
                                   << QString() << QStringLiteral("succeeded") << QStringLiteral("none");
        // A newer version's reason: the kind still decides.
        QTest::newRow("reason this version does not know")
            << line(false, QStringLiteral("Solar flare."), failed, QStringLiteral("solarFlare")) << QString() << failed
            << QStringLiteral("none");
        QTest::newRow("older line, cancelled") << line(false, Messages::cancelled()) << QString() << cancelled << cancelled;
        QTest::newRow("older line, cancelled, read in German") << line(false, Messages::cancelled()) << QStringLiteral("de")
                                                               << cancelled << cancelled;
        QTest::newRow("older German line, read in German") << line(false, cancelledInGerman) << QStringLiteral("de") << cancelled
                                                           << cancelled;
        QTest::newRow("older line, failed") << line(false, Messages::installFailed()) << QString() << failed
                                            << QStringLiteral("none");
        QTest::newRow("older line, succeeded") << line(true, Messages::success()) << QString() << QStringLiteral("succeeded")
                                               << QStringLiteral("none");
        QTest::newRow("unknown outcome word") << line(false, Messages::cancelled(), QStringLiteral("exploded")) << QString()
                                              << cancelled << cancelled;
    }
    void outcome()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, readIn);
        QFETCH(QString, outcome);
        QFETCH(QString, reason);
        const QString path = freshFile();
        QVERIFY(History::append(path, History::Record::fromJson(stored)));

        // An older line's outcome is taken as it is read, in the language of that moment.
        QTranslator translator;
        if (!readIn.isEmpty()) {
            QVERIFY(translator.load(QStringLiteral(":/i18n/tessary_%1.qm").arg(readIn)));
            QCoreApplication::installTranslator(&translator);
        }
        const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        const QList<History::Record> entries = History::read(path);
        QCOMPARE(entries.size(), 1);
        const Outcome read = entries.first().outcome;
        QCOMPARE(Outcome::kindName(read.kind), outcome);
        QCOMPARE(Reasons::code(read.reason), reason);
        QCOMPARE(read.message, stored.value(QStringLiteral("message")).toString());
        // The export gives older lines their outcome too: counted from the end (the message
        // before it may hold commas).
        const qsizetype fromEnd = History::csvColumns.size() - History::csvColumns.indexOf(QStringLiteral("outcome"));
        QVERIFY(History::csvColumns.indexOf(QStringLiteral("message")) < History::csvColumns.indexOf(QStringLiteral("outcome")));
        const QStringList row = History::toCsv(entries).split(QStringLiteral("\r\n")).at(1).split(QLatin1Char(','));
        QCOMPARE(row.at(row.size() - fromEnd), outcome);
        QCOMPARE(row.last(), QStringLiteral("run"));
        QVERIFY(entries.first().isRun());
    }

    void csvHeader()
    {
        QCOMPARE(History::toCsv({}),
                 QStringLiteral("finished,screen,serialNumber,model,android,apkVersion,apkSha256,success,message,"
                                "apkVerified,outcome,reason,started,usbPort,apkSource,apkFile,apkPackage,apkVersionCode,"
                                "apkSigner,apkSignatureVerified,kind\r\n"));
    }

    // RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
    void csvFields_data()
    {
        QTest::addColumn<QJsonValue>("message");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << QJsonValue(QStringLiteral("Done.")) << QStringLiteral("Done.");
        QTest::newRow("comma") << QJsonValue(QStringLiteral("Failed, retry")) << QStringLiteral("\"Failed, retry\"");
        QTest::newRow("quotes") << QJsonValue(QStringLiteral("tap \"Pair device\""))
                                << QStringLiteral("\"tap \"\"Pair device\"\"\"");
        // Control characters are shown escaped as on a terminal, so no cell spans lines.
        QTest::newRow("line feed") << QJsonValue(QStringLiteral("one\ntwo")) << QStringLiteral("one\\ntwo");
        QTest::newRow("carriage return") << QJsonValue(QStringLiteral("one\r\ntwo")) << QStringLiteral("one\\r\\ntwo");
        QTest::newRow("escape sequence") << QJsonValue(QStringLiteral("\x1b[2Jclear")) << QStringLiteral("\\x1b[2Jclear");
        QTest::newRow("tab inside") << QJsonValue(QStringLiteral("a\tb")) << QStringLiteral("a\tb");
        // What a spreadsheet would run as a formula starts with a quote instead.
        QTest::newRow("equals") << QJsonValue(QStringLiteral("=1+2")) << QStringLiteral("'=1+2");
        QTest::newRow("plus") << QJsonValue(QStringLiteral("+1")) << QStringLiteral("'+1");
        QTest::newRow("minus") << QJsonValue(QStringLiteral("-2+3")) << QStringLiteral("'-2+3");
        QTest::newRow("at") << QJsonValue(QStringLiteral("@SUM(A1)")) << QStringLiteral("'@SUM(A1)");
        QTest::newRow("leading tab") << QJsonValue(QStringLiteral("\t=1")) << QStringLiteral("'\t=1");
        QTest::newRow("leading carriage return") << QJsonValue(QStringLiteral("\r=1")) << QStringLiteral("'\\r=1");
        QTest::newRow("formula with quotes and commas")
            << QJsonValue(QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"))
            << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"");
        QTest::newRow("equals later") << QJsonValue(QStringLiteral("a=b")) << QStringLiteral("a=b");
        QTest::newRow("negative number") << QJsonValue(-3) << QStringLiteral("-3");
        QTest::newRow("only a quote") << QJsonValue(QStringLiteral("\"")) << QStringLiteral("\"\"\"\"");
        QTest::newRow("not ASCII") << QJsonValue(QStringLiteral("Settings \u2192 Accounts")) << QStringLiteral("Settings \u2192 Accounts");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
        QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
        QTest::newRow("number") << QJsonValue(3) << QStringLiteral("3");
    }
    void csvFields()
    {
        QFETCH(QJsonValue, message);
        QFETCH(QString, cell);
        QJsonObject row{{QStringLiteral("finished"), QStringLiteral("2024-05-01T10:00:00.000Z")},
                        {QStringLiteral("screen"), QStringLiteral("Panel A10, lobby")},
                        {QStringLiteral("serialNumber"), QJsonValue(QJsonValue::Null)},
                        {QStringLiteral("apkSha256"), QStringLiteral("ab12")},
                        {QStringLiteral("success"), false},
                        {QStringLiteral("log"), QStringLiteral("not exported, \"never\"")}};
        if (!message.isUndefined())
            row.insert(QStringLiteral("message"), message);
        const QString csv = History::toCsv({History::Record::fromJson(row)});
        const QString header = QStringLiteral("finished,screen,serialNumber,model,android,apkVersion,apkSha256,success,message,"
                                              "apkVerified,outcome,reason,started,usbPort,apkSource,apkFile,apkPackage,"
                                              "apkVersionCode,apkSigner,"
                                              "apkSignatureVerified,kind\r\n");
        // A line from before the APK was read has empty cells for what it said of itself.
        QCOMPARE(csv, header + QStringLiteral("2024-05-01T10:00:00.000Z,\"Panel A10, lobby\",,,,,ab12,false,") + cell
                          + QStringLiteral(",,failed,,,,,,,,,,run\r\n"));
    }

    // The APK's own facts go last, in the order of the record; a large version code in full.
    void csvApkColumns()
    {
        const QString signer = QStringLiteral("3fa2") + QString(58, QLatin1Char('0')) + QStringLiteral("9c");
        const QJsonObject row{{QStringLiteral("finished"), QStringLiteral("2024-05-01T10:00:00.000Z")},
                              {QStringLiteral("success"), true},
                              {QStringLiteral("outcome"), QStringLiteral("succeeded")},
                              {QStringLiteral("apkPackage"), QStringLiteral("com.tessary.app")},
                              {QStringLiteral("apkVersionCode"), 2030100},
                              {QStringLiteral("apkSigner"), signer},
                              {QStringLiteral("apkSignatureVerified"), true}};
        const QStringList rows = History::toCsv({History::Record::fromJson(row)}).split(QStringLiteral("\r\n"));
        QVERIFY2(rows.at(1).endsWith(QStringLiteral(",succeeded,,,,,,com.tessary.app,2030100,") + signer + QStringLiteral(",true,run")),
                 qPrintable(rows.at(1)));
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
