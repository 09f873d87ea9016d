#include "setup/setupmodel.h"

#include "support/httpstub.h"
#include "support/testenvironment.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>

Q_DECLARE_METATYPE(HttpStub::Response)

// The published-APK download: the version record, the cache, the status and digest rules
// and the log, against a loopback server.
class TestApkDownload : public QObject
{
    Q_OBJECT

    static inline const QString versionPath = QStringLiteral("/api/app/version?platform=android");

    std::unique_ptr<HttpStub> m_stub;
    std::unique_ptr<SetupModel> m_model;

    QString origin() const { return m_stub->baseUrl().toString(); }
    // Rows hold "$ORIGIN" where the stub's scheme, host and port go.
    QString withOrigin(QString text) const { return text.replace(QStringLiteral("$ORIGIN"), origin()); }
    QByteArray withOrigin(const QByteArray &text) const
    {
        return withOrigin(QString::fromUtf8(text)).toUtf8();
    }
    QString getLine(const QString &base = {}) const
    {
        return QStringLiteral("GET ") + (base.isEmpty() ? origin() : base) + versionPath + QLatin1Char('\n');
    }

    static QString digest(const QByteArray &bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    static QString cacheFolder() { return SetupModel::apkCacheFolder(); }
    static QString cached(const QString &fileName) { return cacheFolder() + QLatin1Char('/') + fileName; }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    static QStringList cacheEntries()
    {
        return QDir(cacheFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Serves a version record for 2.3.1 naming apkPath with its digest, and the APK there.
    void serve(const QByteArray &apk, const QString &apkPath)
    {
        m_stub->setJson(versionPath, QStringLiteral(R"({"versionName":"2.3.1","url":"%1","sha256":"%2"})")
                                         .arg(apkPath, digest(apk))
                                         .toUtf8());
        m_stub->setResponse(apkPath, {200, apk, -1, {}, -1});
    }

    QString m_log;
    PublishedApk download()
    {
        m_log.clear();
        return QCoro::waitFor(m_model->fetchPublishedApk(m_model->serverURL(), [this](const QString &line) {
            m_log += line.endsWith(QLatin1Char('\n')) ? line : line + QLatin1Char('\n');
        }, {}));
    }

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void init()
    {
        QDir(cacheFolder()).removeRecursively();
        m_stub = std::make_unique<HttpStub>();
        m_model = std::make_unique<SetupModel>();
        m_model->useServerURLWithoutStoring(origin());
    }

    void cleanup()
    {
        m_model.reset();
        m_stub.reset();
    }

    void serverUrlIsTrimmed_data()
    {
        QTest::addColumn<QString>("serverURL");
        QTest::newRow("bare") << QStringLiteral("$ORIGIN");
        QTest::newRow("spaces around") << QStringLiteral("  $ORIGIN   ");
        QTest::newRow("tabs around") << QStringLiteral("\t$ORIGIN\t");
        QTest::newRow("trailing slashes") << QStringLiteral("$ORIGIN///");
        QTest::newRow("slashes inside spaces") << QStringLiteral(" \t$ORIGIN// \t");
        QTest::newRow("leading slash") << QStringLiteral("/$ORIGIN");
    }
    void serverUrlIsTrimmed()
    {
        QFETCH(QString, serverURL);
        m_model->useServerURLWithoutStoring(withOrigin(serverURL));
        serve("apk", QStringLiteral("/files/Tessary.apk"));

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        // The trimmed base serves both the endpoint and a server-path location.
        QCOMPARE(m_log, getLine() + QStringLiteral("Downloading ") + origin()
                                     + QStringLiteral("/files/Tessary.apk\n"));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/files/Tessary.apk")}));
    }

    void trailingLineBreakIsNotTrimmed_data()
    {
        QTest::addColumn<QString>("serverURL");
        QTest::addColumn<QString>("expectedLog");
        QTest::addColumn<QStringList>("expectedRequests");
        QTest::addColumn<QString>("errorPattern");
        // The line break ends up in the port: no usable URL, nothing logged or sent.
        QTest::newRow("after the port") << QStringLiteral("$ORIGIN\n") << QString() << QStringList()
                                        << QStringLiteral("not a valid URL");
        // It also shields the slash before it, and goes out as part of the path.
        QTest::newRow("after a slash") << QStringLiteral("$ORIGIN/\n")
                                       << QStringLiteral("GET $ORIGIN/%0A") + versionPath + QLatin1Char('\n')
                                       << QStringList{QStringLiteral("/%0A") + versionPath}
                                       << QStringLiteral("not valid JSON");
    }
    void trailingLineBreakIsNotTrimmed()
    {
        QFETCH(QString, serverURL);
        QFETCH(QString, expectedLog);
        QFETCH(QStringList, expectedRequests);
        QFETCH(QString, errorPattern);
        m_model->useServerURLWithoutStoring(withOrigin(serverURL));
        serve("apk", QStringLiteral("/files/Tessary.apk"));

        const PublishedApk result = download();
        QVERIFY2(result.errorDescription.contains(errorPattern), qPrintable(result.errorDescription));
        QCOMPARE(m_log, withOrigin(expectedLog));
        QCOMPARE(m_stub->requests(), expectedRequests);
        QVERIFY(!QFileInfo::exists(cacheFolder()));
    }

    void apkLocation_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("apkPath");
        QTest::addColumn<QString>("downloading");
        // The server URL is "$ORIGIN/halvex/" throughout, so a missing separator shows.
        QTest::newRow("url over apkUrl") << QByteArray(R"({"url":"/files/a.apk","apkUrl":"/files/b.apk"})")
                                         << QStringLiteral("/halvex/files/a.apk")
                                         << QStringLiteral("$ORIGIN/halvex/files/a.apk");
        QTest::newRow("only apkUrl") << QByteArray(R"({"apkUrl":"/files/b.apk"})")
                                     << QStringLiteral("/halvex/files/b.apk")
                                     << QStringLiteral("$ORIGIN/halvex/files/b.apk");
        QTest::newRow("null url is absent") << QByteArray(R"({"url":null,"apkUrl":"/files/b.apk"})")
                                            << QStringLiteral("/halvex/files/b.apk")
                                            << QStringLiteral("$ORIGIN/halvex/files/b.apk");
        QTest::newRow("empty url is the base URL") << QByteArray(R"({"url":"","apkUrl":"/files/b.apk"})")
                                                   << QStringLiteral("/halvex")
                                                   << QStringLiteral("$ORIGIN/halvex");
        QTest::newRow("path without leading slash") << QByteArray(R"({"url":"files/a.apk"})")
                                                    << QStringLiteral("/halvexfiles/a.apk")
                                                    << QStringLiteral("$ORIGIN/halvexfiles/a.apk");
        QTest::newRow("absolute url") << QByteArray(R"({"url":"$ORIGIN/mirror/a.apk"})")
                                      << QStringLiteral("/mirror/a.apk") << QStringLiteral("$ORIGIN/mirror/a.apk");
        QTest::newRow("upper-case HTTP is a server path") << QByteArray(R"({"url":"HTTP/a.apk"})")
                                                          << QStringLiteral("/halvexHTTP/a.apk")
                                                          << QStringLiteral("$ORIGIN/halvexHTTP/a.apk");
    }
    void apkLocation()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, apkPath);
        QFETCH(QString, downloading);
        m_model->useServerURLWithoutStoring(origin() + QStringLiteral("/halvex/"));
        const QString endpointPath = QStringLiteral("/halvex") + versionPath;
        m_stub->setJson(endpointPath, withOrigin(record));
        const QByteArray apk = "apk at " + apkPath.toUtf8();
        m_stub->setResponse(apkPath, {200, apk, -1, {}, -1});

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        QCOMPARE(m_stub->requests(), (QStringList{endpointPath, apkPath}));
        QCOMPARE(m_log, getLine(origin() + QStringLiteral("/halvex")) + QStringLiteral("Downloading ")
                                     + withOrigin(downloading) + QLatin1Char('\n'));
        QCOMPARE(result.filePath, cached(QStringLiteral("Tessary-latest.apk")));
        QCOMPARE(readFile(result.filePath), apk);
    }

    void versionRecordFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorFragment");
        const QString noLocation = QStringLiteral("names no APK file");
        const QString notText = QStringLiteral("that is not text");
        QTest::newRow("neither url nor apkUrl") << 200 << QByteArray(R"({"versionName":"2.3.1","sha256":"ab"})")
                                                << noLocation;
        QTest::newRow("both locations null") << 200 << QByteArray(R"({"url":null,"apkUrl":null})") << noLocation;
        QTest::newRow("error status, object without location")
            << 503 << QByteArray(R"({"error":"maintenance"})") << noLocation;
        QTest::newRow("error status, html body") << 500 << QByteArray("<html>Internal Server Error</html>")
                                                 << QStringLiteral("not valid JSON");
        QTest::newRow("error status, empty body") << 404 << QByteArray() << QStringLiteral("not valid JSON");
        QTest::newRow("array body") << 200 << QByteArray(R"([{"url":"/a.apk"}])")
                                    << QStringLiteral("not a JSON object");
        QTest::newRow("string body") << 200 << QByteArray(R"("/a.apk")")
                                     << QStringLiteral("not valid JSON|not a JSON object");
        QTest::newRow("url is a number") << 200 << QByteArray(R"({"url":42})") << notText;
        QTest::newRow("versionName is a bool") << 200 << QByteArray(R"({"url":"/a.apk","versionName":true})")
                                               << notText;
        QTest::newRow("sha256 is an object") << 200 << QByteArray(R"({"url":"/a.apk","sha256":{}})") << notText;
        QTest::newRow("apkUrl is an array beside a url")
            << 200 << QByteArray(R"({"url":"/a.apk","apkUrl":["/b.apk"]})") << notText;
    }
    void versionRecordFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorFragment);
        m_stub->setJson(versionPath, body, status);
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, "apk", -1, {}, -1});

        const PublishedApk result = download();
        QVERIFY(!result.ok());
        QVERIFY2(result.errorDescription.contains(QRegularExpression(errorFragment)),
                 qPrintable(result.errorDescription));
        QCOMPARE(result.filePath, QString());
        QCOMPARE(m_log, getLine());
        QCOMPARE(m_stub->requests(), QStringList{versionPath});
        QVERIFY(!QFileInfo::exists(cacheFolder()));
    }

    void errorStatusWithFullRecordStillDownloads()
    {
        m_stub->setJson(versionPath, R"({"versionName":"2.3.1","url":"/a.apk"})", 500);
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, "apk", -1, {}, -1});
        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        QCOMPARE(readFile(result.filePath), QByteArray("apk"));
    }

    void versionTextNamesTheFile_data()
    {
        QTest::addColumn<QString>("versionMember");
        QTest::addColumn<QString>("version");
        // Empty: any name will do as long as the file lies directly in the cache folder.
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << QStringLiteral(R"("versionName":"2.3.1",)") << QStringLiteral("2.3.1")
                               << QStringLiteral("Tessary-2.3.1.apk");
        QTest::newRow("absent") << QString() << QStringLiteral("latest") << QStringLiteral("Tessary-latest.apk");
        QTest::newRow("null") << QStringLiteral(R"("versionName":null,)") << QStringLiteral("latest")
                              << QStringLiteral("Tessary-latest.apk");
        QTest::newRow("empty") << QStringLiteral(R"("versionName":"",)") << QString()
                               << QStringLiteral("Tessary-.apk");
        QTest::newRow("spaces kept") << QStringLiteral(R"("versionName":" 2.4 ",)") << QStringLiteral(" 2.4 ")
                                     << QStringLiteral("Tessary- 2.4 .apk");
        QTest::newRow("parent folder") << QStringLiteral(R"("versionName":"../../escaped",)")
                                       << QStringLiteral("../../escaped") << QString();
        QTest::newRow("absolute path") << QStringLiteral(R"("versionName":"/../../../tmp/escaped",)")
                                       << QStringLiteral("/../../../tmp/escaped") << QString();
        QTest::newRow("backslashes") << QStringLiteral(R"("versionName":"..\\..\\escaped",)")
                                     << QStringLiteral("..\\..\\escaped") << QString();
        QTest::newRow("only dots") << QStringLiteral(R"("versionName":"..",)") << QStringLiteral("..")
                                   << QStringLiteral("Tessary-...apk");
    }
    void versionTextNamesTheFile()
    {
        QFETCH(QString, versionMember);
        QFETCH(QString, version);
        QFETCH(QString, fileName);
        m_stub->setJson(versionPath, (QLatin1Char('{') + versionMember + QStringLiteral(R"("url":"/a.apk"})")).toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, "apk", -1, {}, -1});

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        QCOMPARE(result.version, version);
        const QFileInfo file(result.filePath);
        QCOMPARE(file.absolutePath(), QDir(cacheFolder()).absolutePath());
        if (!fileName.isEmpty())
            QCOMPARE(file.fileName(), fileName);
        QVERIFY(file.fileName().startsWith(QStringLiteral("Tessary-")));
        QCOMPARE(readFile(result.filePath), QByteArray("apk"));
        // Nothing was written anywhere else: the data folder holds the cache folder only,
        // and that holds this one file.
        QCOMPARE(cacheEntries(), QStringList{file.fileName()});
        QCOMPARE(QDir(QFileInfo(cacheFolder()).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("TessarySetup")});
    }

    void downloadThenCacheLog()
    {
        const QByteArray apk = "the published apk";
        serve(apk, QStringLiteral("/files/Tessary.apk"));

        const PublishedApk cold = download();
        QVERIFY2(cold.ok(), qPrintable(cold.errorDescription));
        QCOMPARE(cold.filePath, cached(QStringLiteral("Tessary-2.3.1.apk")));
        QCOMPARE(cold.version, QStringLiteral("2.3.1"));
        QCOMPARE(readFile(cold.filePath), apk);

        const PublishedApk warm = download();
        QVERIFY2(warm.ok(), qPrintable(warm.errorDescription));
        QCOMPARE(warm.filePath, cold.filePath);
        QCOMPARE(warm.version, QStringLiteral("2.3.1"));
        // The log rule puts each line on its own; the second call fetched the record only.
        QCOMPARE(m_log, getLine() + QStringLiteral("Downloading ") + origin()
                                     + QStringLiteral("/files/Tessary.apk\n") + getLine()
                                     + QStringLiteral("Using cached Tessary-2.3.1.apk\n"));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/files/Tessary.apk"), versionPath}));
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.1.apk")});
    }

    void cachedFileMatchingUpperCaseDigestIsReused()
    {
        const QByteArray apk = "cached apk";
        writeFile(cached(QStringLiteral("Tessary-2.3.1.apk")), apk);
        m_stub->setJson(versionPath, QStringLiteral(R"({"versionName":"2.3.1","url":"/a.apk","sha256":"%1"})")
                                         .arg(digest(apk).toUpper())
                                         .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, "other apk", -1, {}, -1});

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        QCOMPARE(result.filePath, cached(QStringLiteral("Tessary-2.3.1.apk")));
        QCOMPARE(m_log, getLine() + QStringLiteral("Using cached Tessary-2.3.1.apk\n"));
        QCOMPARE(m_stub->requests(), QStringList{versionPath});
        QCOMPARE(readFile(result.filePath), apk);
    }

    void cachedFileIsDownloadedAgain_data()
    {
        QTest::addColumn<QString>("sha256Member");
        QTest::newRow("different digest") << QStringLiteral(R"(,"sha256":"%1")").arg(digest("fresh apk"));
        QTest::newRow("no sha256") << QString();
        QTest::newRow("null sha256") << QStringLiteral(R"(,"sha256":null)");
    }
    void cachedFileIsDownloadedAgain()
    {
        QFETCH(QString, sha256Member);
        writeFile(cached(QStringLiteral("Tessary-2.3.1.apk")), "stale apk");
        // Served content differs from the cached file, so a replacement shows.
        const QByteArray fresh = "fresh apk";
        m_stub->setJson(versionPath, (QStringLiteral(R"({"versionName":"2.3.1","url":"/a.apk")") + sha256Member
                                      + QLatin1Char('}'))
                                         .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, fresh, -1, {}, -1});

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/a.apk")}));
        QCOMPARE(m_log, getLine() + QStringLiteral("Downloading ") + origin() + QStringLiteral("/a.apk\n"));
        QCOMPARE(readFile(cached(QStringLiteral("Tessary-2.3.1.apk"))), fresh);
    }

    void sha256WithSpacesNeverMatches()
    {
        const QByteArray apk = "apk";
        writeFile(cached(QStringLiteral("Tessary-2.3.1.apk")), apk);
        m_stub->setJson(versionPath, QStringLiteral(R"({"versionName":"2.3.1","url":"/a.apk","sha256":" %1 "})")
                                         .arg(digest(apk))
                                         .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, apk, -1, {}, -1});

        const PublishedApk result = download();
        QCOMPARE(result.errorDescription, QStringLiteral("Downloaded file failed its integrity check"));
        QCOMPARE(result.errorDomain, QStringLiteral("TessarySetup"));
        QCOMPARE(result.errorCode, 1);
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/a.apk")}));
    }

    void digestMismatchKeepsFileAndRetries()
    {
        const QByteArray apk = "tampered apk";
        m_stub->setJson(versionPath, QStringLiteral(R"({"versionName":"2.3.1","url":"/a.apk","sha256":"%1"})")
                                         .arg(digest("genuine apk"))
                                         .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, apk, -1, {}, -1});

        for (int call = 1; call <= 2; ++call) {
            const PublishedApk result = download();
            QCOMPARE(result.errorDescription, QStringLiteral("Downloaded file failed its integrity check"));
            QCOMPARE(result.errorDomain, QStringLiteral("TessarySetup"));
            QCOMPARE(result.errorCode, 1);
            QCOMPARE(result.filePath, QString());
            // The file stays under its final name.
            QCOMPARE(readFile(cached(QStringLiteral("Tessary-2.3.1.apk"))), apk);
            QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.1.apk")});
            QCOMPARE(m_stub->requests().count(QStringLiteral("/a.apk")), call);
        }
    }

    void errorStatusLeavesCacheAlone_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
        // No transport error at all, yet not a 200.
        QTest::newRow("204") << 204;
        QTest::newRow("206") << 206;
    }
    void errorStatusLeavesCacheAlone()
    {
        QFETCH(int, status);
        writeFile(cached(QStringLiteral("Tessary-2.3.1.apk")), "older build");
        m_stub->setJson(versionPath, QStringLiteral(R"({"versionName":"2.3.1","url":"/a.apk","sha256":"%1"})")
                                         .arg(digest("new build"))
                                         .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {status, status == 204 ? QByteArray() : "new build", -1, {}, -1});

        const PublishedApk result = download();
        QCOMPARE(result.errorDescription, QStringLiteral("Server returned HTTP %1").arg(status));
        QCOMPARE(result.errorDomain, QStringLiteral("TessarySetup"));
        QCOMPARE(result.errorCode, status);
        QCOMPARE(m_log, getLine() + QStringLiteral("Downloading ") + origin() + QStringLiteral("/a.apk\n"));
        QCOMPARE(readFile(cached(QStringLiteral("Tessary-2.3.1.apk"))), QByteArray("older build"));
        // No partial download left behind either.
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.1.apk")});
    }

    void passwordNeverLogged_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("apkPath");
        QTest::newRow("server path") << QStringLiteral("/a.apk") << QStringLiteral("/a.apk");
        QTest::newRow("absolute with password") << QStringLiteral("http://ops:secret@$HOST/b.apk")
                                                << QStringLiteral("/b.apk");
        QTest::newRow("missing file") << QStringLiteral("/missing.apk") << QString();
    }
    void passwordNeverLogged()
    {
        QFETCH(QString, location);
        QFETCH(QString, apkPath);
        const QString host = QStringLiteral("127.0.0.1:%1").arg(m_stub->baseUrl().port());
        m_model->useServerURLWithoutStoring(QStringLiteral("http://ops:secret@") + host + QLatin1Char('/'));
        m_stub->setJson(versionPath,
                        QStringLiteral(R"({"url":"%1"})").arg(QString(location).replace(QStringLiteral("$HOST"), host)).toUtf8());
        if (!apkPath.isEmpty())
            m_stub->setResponse(apkPath, {200, "apk", -1, {}, -1});

        const PublishedApk result = download();
        QCOMPARE(result.ok(), !apkPath.isEmpty());
        QVERIFY2(m_log.startsWith(QStringLiteral("GET http://ops@") + host + versionPath + QLatin1Char('\n')),
                 qPrintable(m_log));
        QVERIFY(m_log.contains(QStringLiteral("\nDownloading http://ops@") + host));
        QVERIFY2(!m_log.contains(QStringLiteral("secret")), qPrintable(m_log));
        QVERIFY2(!result.errorDescription.contains(QStringLiteral("secret")), qPrintable(result.errorDescription));
    }

    void brokenOffTransferLeavesNoFile_data()
    {
        QTest::addColumn<HttpStub::Response>("response");
        HttpStub::Response fixed{200, QByteArray(64 * 1024, 'x'), -1, {}, 1000};
        HttpStub::Response generated{200, {}, 4 << 20, HttpStub::patternBytes, 1 << 20};
        QTest::newRow("fixed body") << fixed;
        QTest::newRow("generated body") << generated;
    }
    void brokenOffTransferLeavesNoFile()
    {
        QFETCH(HttpStub::Response, response);
        m_stub->setJson(versionPath, R"({"versionName":"2.3.1","url":"/a.apk"})");
        m_stub->setResponse(QStringLiteral("/a.apk"), response);

        const PublishedApk result = download();
        QVERIFY(!result.ok());
        // A transport error: the client's text, not one of the status or digest errors.
        QCOMPARE(result.errorDomain, QString());
        QVERIFY(!result.errorDescription.startsWith(QStringLiteral("Server returned HTTP")));
        QCOMPARE(m_log, getLine() + QStringLiteral("Downloading ") + origin() + QStringLiteral("/a.apk\n"));
        QCOMPARE(cacheEntries(), QStringList());
    }

    void connectionRefused_data()
    {
        QTest::addColumn<bool>("versionRefused");
        QTest::newRow("version endpoint") << true;
        QTest::newRow("apk location") << false;
    }
    void connectionRefused()
    {
        QFETCH(bool, versionRefused);
        QString closed;
        {
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost, 0));
            closed = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        }
        if (versionRefused)
            m_model->useServerURLWithoutStoring(closed);
        m_stub->setJson(versionPath, QStringLiteral(R"({"url":"%1/a.apk"})").arg(closed).toUtf8());

        const PublishedApk result = download();
        QVERIFY(!result.ok());
        QVERIFY(!result.errorDescription.isEmpty());
        QCOMPARE(result.errorDomain, QString());
        const QString expectedLog = versionRefused ? getLine(closed)
                                                   : getLine() + QStringLiteral("Downloading ") + closed
                                                         + QStringLiteral("/a.apk\n");
        QCOMPARE(m_log, expectedLog);
        QCOMPARE(cacheEntries(), QStringList());
    }

    void eventLoopTurnsDuringDigest()
    {
        const QByteArray apk = HttpStub::patternBytes(0, 8 << 20);
        const QString path = cached(QStringLiteral("Tessary-big.apk"));
        writeFile(path, apk);

        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start(0);
        const std::optional<QString> hashed = QCoro::waitFor(SetupModel::sha256(path));
        timer.stop();
        QCOMPARE(hashed, std::optional<QString>(digest(apk)));
        // Hashing on the GUI thread would finish before the loop ever turned.
        QVERIFY2(ticks > 0, qPrintable(QString::number(ticks)));

        QCOMPARE(QCoro::waitFor(SetupModel::sha256(cached(QStringLiteral("none.apk")))), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestApkDownload)
#include "tst_apkdownload.moc"
