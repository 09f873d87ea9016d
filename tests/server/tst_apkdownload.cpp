#include "base/messages.h"
#include "base/sha256.h"
#include "history/history.h"
#include "server/publishedapkfetcher.h"

#include "support/httpstub.h"
#include "support/testenvironment.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(HttpStub::Response)

namespace {

// Sends every https request to the same host and port over plain http, so the loopback stub
// can stand in for a server the fetcher believes it reaches encrypted.
class PlainForHttps : public QNetworkAccessManager
{
protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkRequest plain(request);
        if (request.url().scheme() == QStringLiteral("https")) {
            QUrl url = request.url();
            url.setScheme(QStringLiteral("http"));
            plain.setUrl(url);
        }
        return QNetworkAccessManager::createRequest(operation, plain, data);
    }
};

} // namespace

// The published-APK fetcher: the version record, URL resolution, the cache, the status and
// digest rules, time-outs, sharing and cancelling, and the log, against a loopback server.
class TestApkDownload : public QObject
{
    Q_OBJECT

    static inline const QString versionPath = QStringLiteral("/api/app/version?platform=android");
    // What the log says after downloading an APK the server published no digest for.
    static inline const QString notVerifiedLine = QStringLiteral(
        "Not verified: the server published no SHA-256 for this APK, so nothing proves it is the build the server meant.\n");

    std::unique_ptr<HttpStub> m_stub;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<PublishedApkFetcher> m_fetcher;
    QString m_cacheFolder;
    QString m_serverURL;
    QString m_log;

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
    QString downloadingLine(const QString &path) const
    {
        return QStringLiteral("Downloading ") + origin() + path + QLatin1Char('\n');
    }

    static QString digest(const QByteArray &bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    // The digest of a generated body, computed apart from the code under test.
    static QString patternDigest(qint64 size)
    {
        return digest(HttpStub::patternBytes(0, size));
    }
    QString cached(const QString &fileName) const { return m_cacheFolder + QLatin1Char('/') + fileName; }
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
    QStringList cacheEntries() const
    {
        return QDir(m_cacheFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The size of the download in progress: the one file this process holds open in the
    // cache folder other than a finished APK. It may have no name yet (O_TMPFILE), so it is
    // found through the process's open files. -1 when there is none.
    qint64 partialBytes() const
    {
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo &link : descriptors.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = link.symLinkTarget();
            if (target.startsWith(m_cacheFolder + QLatin1Char('/'))
                && !QFileInfo(target).fileName().startsWith(QStringLiteral("Tessary-")))
                return link.size();
        }
        return -1;
    }

    // Serves a version record for 2.3.1 naming apkPath with its digest, and the APK there.
    void serve(const QByteArray &apk, const QString &apkPath)
    {
        m_stub->setJson(versionPath, QStringLiteral(R"({"versionName":"2.3.1","url":"%1","sha256":"%2"})")
                                         .arg(apkPath, digest(apk))
                                         .toUtf8());
        m_stub->setResponse(apkPath, {200, apk, -1, {}, -1});
    }
    // The same for a generated body of any size, with or without its digest in the record.
    void serveGenerated(qint64 size, bool withDigest, qint64 cutAfter = -1)
    {
        const QString digestMember = withDigest ? QStringLiteral(R"(,"sha256":"%1")").arg(patternDigest(size)) : QString();
        m_stub->setJson(versionPath,
                        (QStringLiteral(R"({"versionName":"2.3.1","url":"/a.apk")") + digestMember + QLatin1Char('}'))
                            .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, {}, size, HttpStub::patternBytes, cutAfter});
    }

    PublishedApkFetcher::LogSink logSink()
    {
        return [this](const QString &line) { m_log += line + QLatin1Char('\n'); };
    }
    QCoro::Task<PublishedApk> start(QPointer<Cancellation> cancel = {})
    {
        return m_fetcher->fetch(m_serverURL, logSink(), cancel);
    }
    PublishedApk download() { return QCoro::waitFor(start()); }

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void init()
    {
        m_cacheFolder = TestEnvironment::freshFolder(QStringLiteral("apkcache")) + QStringLiteral("/TessarySetup");
        m_stub = std::make_unique<HttpStub>();
        m_network = std::make_unique<QNetworkAccessManager>();
        m_fetcher = std::make_unique<PublishedApkFetcher>(m_network.get(), m_cacheFolder);
        m_serverURL = origin();
        m_log.clear();
    }

    void cleanup()
    {
        m_fetcher.reset();
        m_network.reset();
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
        m_serverURL = withOrigin(serverURL);
        serve("apk", QStringLiteral("/files/Tessary.apk"));

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        QCOMPARE(m_log, getLine() + downloadingLine(QStringLiteral("/files/Tessary.apk")));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/files/Tessary.apk")}));
    }

    // An address the server rule refuses sends nothing: a line break is not trimmed away, and a
    // query or a fragment would swallow the endpoint's path. The error never quotes a password.
    void unusableServerAddressSendsNothing_data()
    {
        QTest::addColumn<QString>("serverURL");
        QTest::addColumn<QString>("errorPattern");
        const QString character = QStringLiteral("such as a space or a line break");
        const QString query = QStringLiteral("can't contain a query");
        QTest::newRow("line break after the port") << QStringLiteral("$ORIGIN\n") << character;
        // It also shields the slash before it from the trimming.
        QTest::newRow("line break after a slash") << QStringLiteral("$ORIGIN/\n") << character;
        QTest::newRow("query") << QStringLiteral("$ORIGIN/halvex?tenant=7") << query;
        QTest::newRow("query after a slash") << QStringLiteral("$ORIGIN/?tenant=7/") << query;
        QTest::newRow("fragment") << QStringLiteral("$ORIGIN/#halvex") << QStringLiteral("can't contain a fragment");
        QTest::newRow("password and query") << QStringLiteral("http://operator:S3cretPw@127.0.0.1:9/?x") << query;
        QTest::newRow("not a web address, with a password") << QStringLiteral("ftp://operator:S3cretPw@127.0.0.1:9")
                                                            << QStringLiteral("https:// or http://");
    }
    void unusableServerAddressSendsNothing()
    {
        QFETCH(QString, serverURL);
        QFETCH(QString, errorPattern);
        m_serverURL = withOrigin(serverURL);
        serve("apk", QStringLiteral("/files/Tessary.apk"));

        const PublishedApk result = download();
        QVERIFY2(result.errorDescription.contains(errorPattern), qPrintable(result.errorDescription));
        QVERIFY2(!result.errorDescription.contains(QStringLiteral("S3cret")), qPrintable(result.errorDescription));
        QCOMPARE(m_log, QString());
        QCOMPARE(m_stub->requests(), QStringList());
        QVERIFY(!QFileInfo::exists(m_cacheFolder));
        QVERIFY(!PublishedApkFetcher::versionEndpoint(m_serverURL).isValid());
    }

    // Pure resolution: a browser showing the version endpoint would follow the same link.
    void apkUrlResolvesAsABrowserWould_data()
    {
        QTest::addColumn<QString>("serverURL");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("apkUrl");
        const QString server = QStringLiteral("https://h.example/halvex");
        QTest::newRow("root path") << server << QStringLiteral("/apk/x.apk") << QStringLiteral("https://h.example/apk/x.apk");
        QTest::newRow("relative path") << server << QStringLiteral("apk/x.apk")
                                       << QStringLiteral("https://h.example/halvex/api/app/apk/x.apk");
        QTest::newRow("relative path, bare server") << QStringLiteral("https://h.example/") << QStringLiteral("apk/x.apk")
                                                    << QStringLiteral("https://h.example/api/app/apk/x.apk");
        QTest::newRow("parent folder") << server << QStringLiteral("../../files/x.apk")
                                       << QStringLiteral("https://h.example/halvex/files/x.apk");
        QTest::newRow("other host") << server << QStringLiteral("https://cdn.example/x.apk")
                                    << QStringLiteral("https://cdn.example/x.apk");
        QTest::newRow("scheme-relative") << server << QStringLiteral("//cdn.example/x.apk")
                                         << QStringLiteral("https://cdn.example/x.apk");
        QTest::newRow("upper-case scheme") << server << QStringLiteral("HTTP://cdn.example/x.apk")
                                           << QStringLiteral("http://cdn.example/x.apk");
        QTest::newRow("HTTP as a folder name") << server << QStringLiteral("HTTP/x.apk")
                                               << QStringLiteral("https://h.example/halvex/api/app/HTTP/x.apk");
        QTest::newRow("query only") << server << QStringLiteral("?file=x.apk")
                                    << QStringLiteral("https://h.example/halvex/api/app/version?file=x.apk");
        QTest::newRow("empty is the endpoint itself")
            << server << QString() << QStringLiteral("https://h.example/halvex/api/app/version?platform=android");
    }
    void apkUrlResolvesAsABrowserWould()
    {
        QFETCH(QString, serverURL);
        QFETCH(QString, location);
        QFETCH(QString, apkUrl);
        const QUrl endpoint = PublishedApkFetcher::versionEndpoint(serverURL);
        QVERIFY(endpoint.isValid());
        QCOMPARE(PublishedApkFetcher::resolveApkLocation(endpoint, location).toString(), apkUrl);
    }

    // How a failed download names the server: never the password, IPv6 in brackets.
    void serverName_data()
    {
        QTest::addColumn<QString>("serverURL");
        QTest::addColumn<QString>("name");
        QTest::newRow("address and port") << QStringLiteral("http://192.168.1.5:8080") << QStringLiteral("192.168.1.5:8080");
        QTest::newRow("name and path") << QStringLiteral(" https://halvex.example.com/halvex/ ")
                                       << QStringLiteral("halvex.example.com");
        QTest::newRow("IPv6") << QStringLiteral("http://[fd00::5]:8080/") << QStringLiteral("[fd00::5]:8080");
        QTest::newRow("credentials left out") << QStringLiteral("https://ops:secret@halvex.example.com:8443")
                                              << QStringLiteral("halvex.example.com:8443");
        QTest::newRow("no URL") << QStringLiteral("halvex") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void serverName()
    {
        QFETCH(QString, serverURL);
        QFETCH(QString, name);
        QCOMPARE(PublishedApkFetcher::serverName(serverURL), name);
    }

    void apkLocation_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("apkPath");
        // The server URL is "$ORIGIN/halvex/" throughout, so the base of resolution shows.
        QTest::newRow("url over apkUrl") << QByteArray(R"({"url":"/files/a.apk","apkUrl":"/files/b.apk"})")
                                         << QStringLiteral("/files/a.apk");
        QTest::newRow("only apkUrl") << QByteArray(R"({"apkUrl":"/files/b.apk"})") << QStringLiteral("/files/b.apk");
        QTest::newRow("null url is absent") << QByteArray(R"({"url":null,"apkUrl":"/files/b.apk"})")
                                            << QStringLiteral("/files/b.apk");
        QTest::newRow("path without leading slash") << QByteArray(R"({"url":"files/a.apk"})")
                                                    << QStringLiteral("/halvex/api/app/files/a.apk");
        QTest::newRow("absolute url") << QByteArray(R"({"url":"$ORIGIN/mirror/a.apk"})")
                                      << QStringLiteral("/mirror/a.apk");
        QTest::newRow("upper-case HTTP is a folder") << QByteArray(R"({"url":"HTTP/a.apk"})")
                                                     << QStringLiteral("/halvex/api/app/HTTP/a.apk");
    }
    void apkLocation()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, apkPath);
        m_serverURL = origin() + QStringLiteral("/halvex/");
        const QString endpointPath = QStringLiteral("/halvex") + versionPath;
        m_stub->setJson(endpointPath, withOrigin(record));
        const QByteArray apk = "apk at " + apkPath.toUtf8();
        m_stub->setResponse(apkPath, {200, apk, -1, {}, -1});

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        QCOMPARE(m_stub->requests(), (QStringList{endpointPath, apkPath}));
        QCOMPARE(m_log, getLine(origin() + QStringLiteral("/halvex")) + downloadingLine(apkPath) + notVerifiedLine);
        QVERIFY(!result.verified);
        QCOMPARE(result.filePath, cached(QStringLiteral("Tessary-latest.apk")));
        QCOMPARE(readFile(result.filePath), apk);
        QCOMPARE(result.sha256, digest(apk));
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
        QVERIFY(!QFileInfo::exists(m_cacheFolder));
    }

    void oversizedVersionAnswerIsRefused()
    {
        m_stub->setResponse(versionPath, {200, {}, 64 << 20, HttpStub::patternBytes, -1});
        const PublishedApk result = download();
        QVERIFY2(result.errorDescription.contains(QStringLiteral("larger than")), qPrintable(result.errorDescription));
        QCOMPARE(m_log, getLine());
        QVERIFY(!QFileInfo::exists(m_cacheFolder));
        QTRY_COMPARE(m_stub->openConnections(), 0);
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
        // "$DIGEST" stands for the start of the APK's digest, "$HASH" for that of the
        // version text's (the record holds a digest only where the row says so).
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("withDigest");
        QTest::newRow("plain") << QStringLiteral(R"("versionName":"2.3.1",)") << QStringLiteral("2.3.1")
                               << QStringLiteral("Tessary-2.3.1.apk") << false;
        QTest::newRow("absent") << QString() << QStringLiteral("latest") << QStringLiteral("Tessary-latest.apk") << false;
        QTest::newRow("null") << QStringLiteral(R"("versionName":null,)") << QStringLiteral("latest")
                              << QStringLiteral("Tessary-latest.apk") << false;
        QTest::newRow("empty") << QStringLiteral(R"("versionName":"",)") << QString()
                               << QStringLiteral("Tessary-version-$HASH.apk") << false;
        QTest::newRow("empty, with digest") << QStringLiteral(R"("versionName":"",)") << QString()
                                            << QStringLiteral("Tessary-sha256-$DIGEST.apk") << true;
        // 8 + 242 + 4 bytes: the longest name that stays under 255.
        const QString longest(242, QLatin1Char('9'));
        QTest::newRow("longest usable") << QStringLiteral(R"("versionName":"%1",)").arg(longest) << longest
                                        << QStringLiteral("Tessary-%1.apk").arg(longest) << false;
        const QString tooLong = longest + QLatin1Char('9');
        QTest::newRow("too long") << QStringLiteral(R"("versionName":"%1",)").arg(tooLong) << tooLong
                                  << QStringLiteral("Tessary-version-$HASH.apk") << false;
        QTest::newRow("too long, with digest") << QStringLiteral(R"("versionName":"%1",)").arg(tooLong) << tooLong
                                               << QStringLiteral("Tessary-sha256-$DIGEST.apk") << true;
        // 122 characters, but 244 bytes: bytes are what the file system counts.
        const QString wide(122, QChar(0x00e9));
        QTest::newRow("too long in bytes only") << QStringLiteral(R"("versionName":"%1",)").arg(wide) << wide
                                                << QStringLiteral("Tessary-version-$HASH.apk") << false;
        QTest::newRow("spaces kept") << QStringLiteral(R"("versionName":" 2.4 ",)") << QStringLiteral(" 2.4 ")
                                     << QStringLiteral("Tessary- 2.4 .apk") << false;
        QTest::newRow("parent folder") << QStringLiteral(R"("versionName":"../../escaped",)")
                                       << QStringLiteral("../../escaped") << QString() << false;
        QTest::newRow("absolute path") << QStringLiteral(R"("versionName":"/../../../tmp/escaped",)")
                                       << QStringLiteral("/../../../tmp/escaped") << QString() << false;
        QTest::newRow("backslashes") << QStringLiteral(R"("versionName":"..\\..\\escaped",)")
                                     << QStringLiteral("..\\..\\escaped") << QString() << false;
        QTest::newRow("only dots") << QStringLiteral(R"("versionName":"..",)") << QStringLiteral("..")
                                   << QStringLiteral("Tessary-version-$HASH.apk") << false;
        QTest::newRow("only dots, with digest") << QStringLiteral(R"("versionName":".",)") << QStringLiteral(".")
                                                << QStringLiteral("Tessary-sha256-$DIGEST.apk") << true;
        QTest::newRow("dots and more") << QStringLiteral(R"("versionName":"..1",)") << QStringLiteral("..1")
                                       << QStringLiteral("Tessary-..1.apk") << false;
    }
    void versionTextNamesTheFile()
    {
        QFETCH(QString, versionMember);
        QFETCH(QString, version);
        QFETCH(QString, fileName);
        QFETCH(bool, withDigest);
        const QString digestMember = withDigest ? QStringLiteral(R"("sha256":"%1",)").arg(digest("apk")) : QString();
        m_stub->setJson(versionPath, (QLatin1Char('{') + versionMember + digestMember + QStringLiteral(R"("url":"/a.apk"})"))
                                         .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, "apk", -1, {}, -1});
        fileName.replace(QStringLiteral("$DIGEST"), digest("apk").left(16));
        fileName.replace(QStringLiteral("$HASH"), digest(version.toUtf8()).left(16));

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        QCOMPARE(result.version, version);
        const QFileInfo file(result.filePath);
        QCOMPARE(file.absolutePath(), QDir(m_cacheFolder).absolutePath());
        if (!fileName.isEmpty())
            QCOMPARE(file.fileName(), fileName);
        QVERIFY(file.fileName().toUtf8().size() < 255);
        QVERIFY(file.fileName().startsWith(QStringLiteral("Tessary-")));
        QCOMPARE(readFile(result.filePath), QByteArray("apk"));
        // Nothing was written anywhere else: the parent holds the cache folder only, and
        // that holds this one file.
        QCOMPARE(cacheEntries(), QStringList{file.fileName()});
        QCOMPARE(QDir(QFileInfo(m_cacheFolder).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("TessarySetup")});
    }

    // However long the server's version text, the operator reads a line of it.
    void versionShownShortened_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        const QString forty = QStringLiteral("1234567890").repeated(4);
        QTest::newRow("short") << QStringLiteral("2.3.1") << QStringLiteral("2.3.1");
        QTest::newRow("forty characters") << forty << forty;
        QTest::newRow("forty-one") << forty + QLatin1Char('x') << forty + QChar(0x2026);
        QTest::newRow("thousands") << QString(5000, QLatin1Char('v')) << QString(40, QLatin1Char('v')) + QChar(0x2026);
        // The 40th character is the first half of a pair: cut before it, never through it.
        const QString tv = QStringLiteral("\U0001F4FA");
        QTest::newRow("pair at the cut") << QString(39, QLatin1Char('v')) + tv + QStringLiteral("tail")
                                         << QString(39, QLatin1Char('v')) + QChar(0x2026);
    }
    void versionShownShortened()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        QCOMPARE(Messages::shownVersion(version), shown);
    }

    // Only http and https addresses are fetched, and from an https server only https ones, whether
    // the version answer names them or a redirect of either request leads there. A refused address
    // is named without its password, and nothing reaches the cache. $HOST is the stub's host and
    // port, $FILE a file on this computer.
    void apkAddressOutsideTheWebIsRefused_data()
    {
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("redirectedPath"); // answers with a redirect to `redirect`
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<QString>("refusal"); // which message; empty: fetched
        QTest::addColumn<QString>("named");   // the address it names
        QTest::addColumn<QStringList>("requests");
        const QString apk = QStringLiteral("/a.apk");
        const QStringList versionOnly{versionPath};
        const QStringList versionAndApk{versionPath, apk};
        QTest::newRow("file on this computer") << false << QStringLiteral("file://$FILE") << QString() << QString()
                                               << QStringLiteral("location") << QStringLiteral("file://$FILE") << versionOnly;
        QTest::newRow("file with a host") << false << QStringLiteral("file://localhost$FILE") << QString() << QString()
                                          << QStringLiteral("location") << QStringLiteral("file://localhost$FILE") << versionOnly;
        QTest::newRow("FILE in upper case") << true << QStringLiteral("FILE://$FILE") << QString() << QString()
                                            << QStringLiteral("location") << QStringLiteral("file://$FILE") << versionOnly;
        QTest::newRow("ftp with a password") << false << QStringLiteral("ftp://ops:secret@$HOST/a.apk") << QString() << QString()
                                             << QStringLiteral("location") << QStringLiteral("ftp://ops@$HOST/a.apk") << versionOnly;
        QTest::newRow("data") << false << QStringLiteral("data:application/vnd.android.package-archive;base64,UEsDBA==")
                              << QString() << QString() << QStringLiteral("location")
                              << QStringLiteral("data:application/vnd.android.package-archive;base64,UEsDBA==") << versionOnly;
        QTest::newRow("qrc") << false << QStringLiteral("qrc:/i18n/tessary_de.qm") << QString() << QString()
                             << QStringLiteral("location") << QStringLiteral("qrc:/i18n/tessary_de.qm") << versionOnly;
        QTest::newRow("http from https") << true << QStringLiteral("http://$HOST/a.apk") << QString() << QString()
                                         << QStringLiteral("unencrypted") << QString() << versionOnly;
        QTest::newRow("HTTP from https") << true << QStringLiteral("HTTP://$HOST/a.apk") << QString() << QString()
                                         << QStringLiteral("unencrypted") << QString() << versionOnly;
        QTest::newRow("https from https") << true << QStringLiteral("https://$HOST/a.apk") << QString() << QString() << QString()
                                          << QString() << versionAndApk;
        QTest::newRow("scheme-relative from https") << true << QStringLiteral("//$HOST/a.apk") << QString() << QString()
                                                    << QString() << QString() << versionAndApk;
        QTest::newRow("server path from https") << true << apk << QString() << QString() << QString() << QString()
                                                << versionAndApk;
        QTest::newRow("http from http") << false << QStringLiteral("http://$HOST/a.apk") << QString() << QString() << QString()
                                        << QString() << versionAndApk;
        QTest::newRow("APK redirected to http from https")
            << true << apk << apk << QStringLiteral("http://$HOST/b.apk") << QStringLiteral("unencryptedRedirect")
            << QStringLiteral("http://$HOST/b.apk") << versionAndApk;
        QTest::newRow("version request redirected to http from https")
            << true << apk << versionPath << QStringLiteral("http://$HOST/v") << QStringLiteral("unencryptedRedirect")
            << QStringLiteral("http://$HOST/v") << versionOnly;
        QTest::newRow("APK redirected to a file")
            << false << apk << apk << QStringLiteral("file://$FILE") << QStringLiteral("redirect")
            << QStringLiteral("file://$FILE") << versionAndApk;
        QTest::newRow("APK redirected within http") << false << apk << apk << QStringLiteral("/b.apk") << QString() << QString()
                                                    << QStringList{versionPath, apk, QStringLiteral("/b.apk")};
    }
    void apkAddressOutsideTheWebIsRefused()
    {
        QFETCH(bool, https);
        QFETCH(QString, location);
        QFETCH(QString, redirectedPath);
        QFETCH(QString, redirect);
        QFETCH(QString, refusal);
        QFETCH(QString, named);
        QFETCH(QStringList, requests);
        const QString host = QStringLiteral("127.0.0.1:%1").arg(m_stub->baseUrl().port());
        // An APK on this computer's own disk that no answer may bring into the cache.
        const QString local = TestEnvironment::freshFolder(QStringLiteral("local")) + QStringLiteral("/evil.apk");
        writeFile(local, "an APK from this computer's own disk");
        const auto fill = [&](QString text) {
            return text.replace(QStringLiteral("$HOST"), host).replace(QStringLiteral("$FILE"), local);
        };
        m_stub->setJson(versionPath, QStringLiteral(R"({"versionName":"2.3.1","url":"%1"})").arg(fill(location)).toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, "apk a", -1, {}, -1});
        m_stub->setResponse(QStringLiteral("/b.apk"), {200, "apk b", -1, {}, -1});
        if (!redirectedPath.isEmpty()) {
            m_stub->setResponse(redirectedPath, {302, "moved", -1, {}, -1});
            m_stub->setExtraHeaders(redirectedPath, "Location: " + fill(redirect).toUtf8() + "\r\n");
        }
        PlainForHttps plainForHttps;
        QNetworkAccessManager plain;
        PublishedApkFetcher fetcher(https ? static_cast<QNetworkAccessManager *>(&plainForHttps) : &plain, m_cacheFolder);
        const QString server = (https ? QStringLiteral("https://") : QStringLiteral("http://")) + host;

        const PublishedApk result = QCoro::waitFor(fetcher.fetch(server, logSink()));
        QCOMPARE(m_stub->requests(), requests);
        if (refusal.isEmpty()) {
            QVERIFY2(result.ok(), qPrintable(result.errorDescription + QLatin1Char('\n') + m_log));
            QVERIFY(readFile(result.filePath).startsWith("apk "));
            return;
        }
        const QString expected = refusal == QLatin1String("location")              ? Messages::notAWebAddress(fill(named))
                                 : refusal == QLatin1String("unencrypted")         ? Messages::unencryptedDownload()
                                 : refusal == QLatin1String("unencryptedRedirect") ? Messages::unencryptedRedirect(fill(named))
                                                                                   : Messages::redirectedOutsideTheWeb(fill(named));
        QCOMPARE(result.errorDescription, expected);
        QVERIFY2(!m_log.contains(QStringLiteral("secret")), qPrintable(m_log));
        QVERIFY2(!m_log.contains(QStringLiteral("Downloading ")) || !redirectedPath.isEmpty(), qPrintable(m_log));
        QCOMPARE(cacheEntries(), QStringList());
    }

    // Qt reports a body it cannot decompress as "Decompression failed: " and nothing more.
    void damagedCompressedAnswer_data()
    {
        QTest::addColumn<QString>("damagedPath");
        QTest::addColumn<QString>("expectedLog");
        QTest::newRow("version answer") << versionPath << QStringLiteral("GET $ORIGIN%1\n").arg(versionPath);
        QTest::newRow("APK") << QStringLiteral("/a.apk")
                             << QStringLiteral("GET $ORIGIN%1\nDownloading $ORIGIN/a.apk\n").arg(versionPath);
    }
    void damagedCompressedAnswer()
    {
        QFETCH(QString, damagedPath);
        QFETCH(QString, expectedLog);
        serve(QByteArray(256 * 1024, 'a'), QStringLiteral("/a.apk"));
        // A gzip header, then bytes that are no deflate stream.
        QByteArray damaged("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
        damaged += QByteArray(64 * 1024, '\xff');
        m_stub->setResponse(damagedPath, {200, damaged, -1, {}, -1});
        m_stub->setExtraHeaders(damagedPath, "Content-Encoding: gzip\r\n");

        const PublishedApk result = download();
        QCOMPARE(result.errorDescription, Messages::damagedCompression());
        QCOMPARE(m_log, withOrigin(expectedLog));
        QCOMPARE(cacheEntries(), QStringList());
        QTRY_COMPARE(m_stub->openConnections(), 0);
    }

    void downloadThenCacheLog()
    {
        const QByteArray apk = "the published apk";
        serve(apk, QStringLiteral("/files/Tessary.apk"));

        const PublishedApk cold = download();
        QVERIFY2(cold.ok(), qPrintable(cold.errorDescription));
        QVERIFY(cold.verified);
        QCOMPARE(cold.filePath, cached(QStringLiteral("Tessary-2.3.1.apk")));
        QCOMPARE(cold.version, QStringLiteral("2.3.1"));
        QCOMPARE(cold.sha256, digest(apk));
        QCOMPARE(readFile(cold.filePath), apk);

        const PublishedApk warm = download();
        QVERIFY2(warm.ok(), qPrintable(warm.errorDescription));
        QVERIFY(warm.verified);
        QCOMPARE(warm.filePath, cold.filePath);
        QCOMPARE(warm.version, QStringLiteral("2.3.1"));
        QCOMPARE(warm.sha256, digest(apk));
        // One line each; the second call fetched the record only.
        QCOMPARE(m_log, getLine() + downloadingLine(QStringLiteral("/files/Tessary.apk")) + getLine()
                            + QStringLiteral("Using cached Tessary-2.3.1.apk\n"));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/files/Tessary.apk"), versionPath}));
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.1.apk")});
    }

    // Several pieces, an odd tail: any piece hashed twice, lost or out of order shows.
    void streamedDigest_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announced");
        QTest::newRow("empty, announced") << qint64(0) << true;
        QTest::newRow("one byte, announced") << qint64(1) << true;
        QTest::newRow("many pieces, announced") << qint64((19 << 20) + 12345) << true;
        // Without a digest in the record the file is still handed back with its own.
        QTest::newRow("many pieces, not announced") << qint64((19 << 20) + 12345) << false;
    }
    void streamedDigest()
    {
        QFETCH(qint64, size);
        QFETCH(bool, announced);
        serveGenerated(size, announced);

        const PublishedApk result = download();
        QVERIFY2(result.ok(), qPrintable(result.errorDescription));
        const QString expected = patternDigest(size);
        QCOMPARE(result.sha256, expected);
        QCOMPARE(digest(readFile(result.filePath)), expected);
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.1.apk")});
    }

    void brokenOffThenRetried()
    {
        const qint64 size = (9 << 20) + 7;
        serveGenerated(size, true, 5 << 20);
        const PublishedApk broken = download();
        QVERIFY(!broken.ok());
        // A transport error: the client's text, not one of the status or digest errors.
        QCOMPARE(broken.errorDomain, QString());
        QCOMPARE(cacheEntries(), QStringList());

        serveGenerated(size, true);
        const PublishedApk retried = download();
        QVERIFY2(retried.ok(), qPrintable(retried.errorDescription));
        QCOMPARE(retried.sha256, patternDigest(size));
        QCOMPARE(digest(readFile(retried.filePath)), patternDigest(size));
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
        QCOMPARE(result.sha256, digest(apk));
        QCOMPARE(m_log, getLine() + QStringLiteral("Using cached Tessary-2.3.1.apk\n"));
        QCOMPARE(m_stub->requests(), QStringList{versionPath});
        QCOMPARE(readFile(result.filePath), apk);
    }

    void cachedFileIsDownloadedAgain_data()
    {
        QTest::addColumn<QString>("sha256Member");
        QTest::addColumn<bool>("verified");
        QTest::newRow("different digest") << QStringLiteral(R"(,"sha256":"%1")").arg(digest("fresh apk")) << true;
        QTest::newRow("no sha256") << QString() << false;
        QTest::newRow("null sha256") << QStringLiteral(R"(,"sha256":null)") << false;
    }
    void cachedFileIsDownloadedAgain()
    {
        QFETCH(QString, sha256Member);
        QFETCH(bool, verified);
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
        // Installed all the same without a digest, but never passed off as checked.
        QCOMPARE(result.verified, verified);
        QCOMPARE(m_log, getLine() + downloadingLine(QStringLiteral("/a.apk")) + (verified ? QString() : notVerifiedLine));
        QCOMPARE(readFile(cached(QStringLiteral("Tessary-2.3.1.apk"))), fresh);
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.1.apk")});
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
        QCOMPARE(result.errorDescription, Messages::integrityCheckFailed());
        QCOMPARE(result.errorDomain, QStringLiteral("TessarySetup"));
        QCOMPARE(result.errorCode, 1);
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/a.apk")}));
    }

    void digestMismatchLeavesNothingAndRetries()
    {
        m_stub->setJson(versionPath, QStringLiteral(R"({"versionName":"2.3.1","url":"/a.apk","sha256":"%1"})")
                                         .arg(digest("genuine apk"))
                                         .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), {200, "tampered apk", -1, {}, -1});

        for (int call = 1; call <= 2; ++call) {
            const PublishedApk result = download();
            QCOMPARE(result.errorDescription, Messages::integrityCheckFailed());
            QCOMPARE(result.errorDomain, QStringLiteral("TessarySetup"));
            QCOMPARE(result.errorCode, 1);
            QCOMPARE(result.filePath, QString());
            // Nothing the next call could take for the published build.
            QCOMPARE(cacheEntries(), QStringList());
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
        QCOMPARE(m_log, getLine() + downloadingLine(QStringLiteral("/a.apk")));
        QCOMPARE(readFile(cached(QStringLiteral("Tessary-2.3.1.apk"))), QByteArray("older build"));
        // No partial download left behind either.
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.1.apk")});
    }

    // Whatever breaks a download, the cache holds what it held before: the good file of
    // another version and the stale file under this version's name, and nothing else.
    void failedDownloadLeavesCacheAsItWas_data()
    {
        QTest::addColumn<HttpStub::Response>("response");
        QTest::addColumn<bool>("withDigest");
        QTest::addColumn<qint64>("silentAfter");
        QTest::addColumn<QString>("error");
        const QString transport = QStringLiteral("<transport>");
        QTest::newRow("broken off, fixed body")
            << HttpStub::Response{200, QByteArray(64 * 1024, 'x'), -1, {}, 1000} << false << qint64(-1) << transport;
        QTest::newRow("broken off, generated body")
            << HttpStub::Response{200, {}, 12 << 20, HttpStub::patternBytes, 5 << 20} << false << qint64(-1) << transport;
        QTest::newRow("broken off, digest announced")
            << HttpStub::Response{200, {}, 12 << 20, HttpStub::patternBytes, 5 << 20} << true << qint64(-1) << transport;
        QTest::newRow("wrong digest") << HttpStub::Response{200, "not the announced apk", -1, {}, -1} << true
                                      << qint64(-1) << Messages::integrityCheckFailed();
        QTest::newRow("silent after headers")
            << HttpStub::Response{200, {}, 12 << 20, HttpStub::patternBytes, -1} << true << qint64(0)
            << Messages::serverSilent();
        QTest::newRow("silent after several pieces")
            << HttpStub::Response{200, {}, 12 << 20, HttpStub::patternBytes, -1} << true << qint64(9 << 20)
            << Messages::serverSilent();
    }
    void failedDownloadLeavesCacheAsItWas()
    {
        QFETCH(HttpStub::Response, response);
        QFETCH(bool, withDigest);
        QFETCH(qint64, silentAfter);
        QFETCH(QString, error);
        writeFile(cached(QStringLiteral("Tessary-2.3.0.apk")), "good older build");
        writeFile(cached(QStringLiteral("Tessary-2.3.1.apk")), "stale build");
        const QString digestMember = withDigest ? QStringLiteral(R"(,"sha256":"%1")").arg(patternDigest(12 << 20))
                                                : QString();
        m_stub->setJson(versionPath,
                        (QStringLiteral(R"({"versionName":"2.3.1","url":"/a.apk")") + digestMember + QLatin1Char('}'))
                            .toUtf8());
        m_stub->setResponse(QStringLiteral("/a.apk"), response);
        if (silentAfter >= 0)
            m_stub->setSilentAfter(QStringLiteral("/a.apk"), silentAfter);
        m_fetcher->setTransferTimeout(300ms);

        const PublishedApk result = download();
        QVERIFY(!result.ok());
        if (error == QStringLiteral("<transport>")) {
            // The client's text, not one of the status, digest or silence errors.
            QCOMPARE(result.errorDomain, QString());
            QVERIFY2(!result.errorDescription.startsWith(QStringLiteral("Server returned HTTP"))
                         && result.errorDescription != Messages::serverSilent(),
                     qPrintable(result.errorDescription));
        } else {
            QCOMPARE(result.errorDescription, error);
        }
        QVERIFY2(m_log.startsWith(getLine() + downloadingLine(QStringLiteral("/a.apk"))), qPrintable(m_log));
        QCOMPARE(cacheEntries(), (QStringList{QStringLiteral("Tessary-2.3.0.apk"), QStringLiteral("Tessary-2.3.1.apk")}));
        QCOMPARE(readFile(cached(QStringLiteral("Tessary-2.3.0.apk"))), QByteArray("good older build"));
        QCOMPARE(readFile(cached(QStringLiteral("Tessary-2.3.1.apk"))), QByteArray("stale build"));
    }

    void silentServerTimesOut_data()
    {
        QTest::addColumn<QString>("silentPath");
        QTest::addColumn<qint64>("silentAfter");
        QTest::addColumn<QString>("expectedLog");
        QTest::newRow("version request") << versionPath << qint64(-1)
                                         << QStringLiteral("GET http://ops@$HOST%1\n"
                                                           "No answer from http://ops@$HOST%1 for 0.2 s\n")
                                                .arg(versionPath);
        QTest::newRow("mid-APK") << QStringLiteral("/a.apk") << qint64(100 * 1024)
                                 << QStringLiteral("GET http://ops@$HOST%1\n"
                                                   "Downloading http://ops@$HOST/a.apk\n"
                                                   "No answer from http://ops@$HOST/a.apk for 0.2 s\n")
                                        .arg(versionPath);
    }
    void silentServerTimesOut()
    {
        QFETCH(QString, silentPath);
        QFETCH(qint64, silentAfter);
        QFETCH(QString, expectedLog);
        const QString host = QStringLiteral("127.0.0.1:%1").arg(m_stub->baseUrl().port());
        m_serverURL = QStringLiteral("http://ops:secret@") + host;
        serveGenerated(1 << 20, true);
        m_stub->setSilentAfter(silentPath, silentAfter);
        m_fetcher->setTransferTimeout(200ms);

        const PublishedApk result = download();
        QCOMPARE(result.errorDescription, Messages::serverSilent());
        QCOMPARE(m_log, QString(expectedLog).replace(QStringLiteral("$HOST"), host));
        QCOMPARE(cacheEntries(), QStringList());
        // The request was given up, not left hanging.
        QTRY_COMPARE(m_stub->openConnections(), 0);
    }

    // A server that sends a byte every few tens of milliseconds never falls silent for the
    // no-byte limit, yet gets nowhere: the version answer's deadline and the download's
    // least progress per window end it alike.
    void tricklingServerIsGivenUp_data()
    {
        QTest::addColumn<QString>("tricklePath");
        QTest::addColumn<QString>("expectedLog");
        QTest::newRow("version request") << versionPath
                                         << QStringLiteral("GET $ORIGIN%1\n"
                                                           "No complete answer from $ORIGIN%1 within 0.3 s\n")
                                                .arg(versionPath);
        QTest::newRow("APK") << QStringLiteral("/a.apk")
                             << QStringLiteral("GET $ORIGIN%1\nDownloading $ORIGIN/a.apk\n"
                                               "Fewer than 64 KiB from $ORIGIN/a.apk in the last 0.3 s\n")
                                    .arg(versionPath);
    }
    void tricklingServerIsGivenUp()
    {
        QFETCH(QString, tricklePath);
        QFETCH(QString, expectedLog);
        writeFile(cached(QStringLiteral("Tessary-2.3.0.apk")), "good older build");
        serveGenerated(1 << 20, true);
        if (tricklePath == versionPath)
            m_stub->setResponse(versionPath, {200, {}, 1 << 20, HttpStub::patternBytes, -1});
        m_stub->setTrickle(tricklePath, 20ms);
        PublishedApkFetcher::Limits limits;
        limits.versionAnswer = 300ms;
        limits.progressWindow = 300ms;
        m_fetcher->setLimits(limits);
        QCOMPARE(m_fetcher->transferTimeout(), 30000ms);

        const PublishedApk result = download();
        QCOMPARE(result.errorDescription, Messages::serverSilent());
        QCOMPARE(m_log, withOrigin(expectedLog));
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.0.apk")});
        QCOMPARE(partialBytes(), qint64(-1));
        QTRY_COMPARE(m_stub->openConnections(), 0);
    }

    // A full disk is named in the system's words, for the download and for the history,
    // and no partial file is left to fill it further.
    void fullDiskIsNamed()
    {
        const QString mountPoint = TestEnvironment::freshFolder(QStringLiteral("fulldisk"));
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=1m"), QStringLiteral("tmpfs"), mountPoint});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("needs root and mount -t tmpfs to fill a small disk: ")
                             + QString::fromLocal8Bit(mount.readAllStandardError()).trimmed()
                             + mount.errorString()));
        const auto unmount = qScopeGuard([&] {
            if (QProcess::execute(QStringLiteral("umount"), {mountPoint}) != 0)
                QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint});
        });
        const QString cacheFolder = mountPoint + QStringLiteral("/TessarySetup");
        {
            PublishedApkFetcher fetcher(m_network.get(), cacheFolder);
            serveGenerated(4 << 20, true);
            const PublishedApk result = QCoro::waitFor(fetcher.fetch(m_serverURL, logSink()));
            QCOMPARE(result.errorDescription,
                     QStringLiteral("Could not save the download in %1: No space left on device").arg(cacheFolder));
        }
        QCOMPARE(QDir(cacheFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // The space is free again; something else takes it all.
        QFile filler(mountPoint + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(64 * 1024, 'f');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        QString warning;
        const QString historyFile = mountPoint + QStringLiteral("/history.jsonl");
        QVERIFY(!History::append(historyFile, History::Record(), &warning));
        QVERIFY2(warning.startsWith(QStringLiteral("Could not ")) && warning.contains(historyFile)
                     && warning.endsWith(QStringLiteral(": No space left on device")),
                 qPrintable(warning));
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
        m_serverURL = QStringLiteral("http://ops:secret@") + host + QLatin1Char('/');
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
            m_serverURL = closed;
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

    // Two callers at once: one version request, one download, and each hears the whole log.
    // The second joins from inside the first one's log, once the download is under way, so
    // the lines before it are replayed to it.
    void concurrentFetchesShareOneDownload()
    {
        serveGenerated((6 << 20) + 3, true);
        QString secondLog;
        std::optional<QCoro::Task<PublishedApk>> second;
        auto first = m_fetcher->fetch(m_serverURL, [&](const QString &line) {
            m_log += line + QLatin1Char('\n');
            if (line.startsWith(QStringLiteral("Downloading")))
                second = m_fetcher->fetch(m_serverURL, [&](const QString &l) { secondLog += l + QLatin1Char('\n'); });
        });
        const PublishedApk a = QCoro::waitFor(first);
        QVERIFY(second);
        const PublishedApk b = QCoro::waitFor(*second);
        QVERIFY2(a.ok(), qPrintable(a.errorDescription));
        QVERIFY2(b.ok(), qPrintable(b.errorDescription));
        QCOMPARE(b.filePath, a.filePath);
        QCOMPARE(b.sha256, a.sha256);
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/a.apk")}));
        QCOMPARE(m_log, getLine() + downloadingLine(QStringLiteral("/a.apk")));
        QCOMPARE(secondLog, m_log);

        // That job is over: the next caller starts another, which finds the verified file.
        m_log.clear();
        const PublishedApk later = download();
        QVERIFY2(later.ok(), qPrintable(later.errorDescription));
        QCOMPARE(m_log, getLine() + QStringLiteral("Using cached Tessary-2.3.1.apk\n"));
        QCOMPARE(m_stub->requests().count(versionPath), 2);
    }

    // A server check alone asks for the version and nothing more: no APK is fetched for it.
    void serverCheckAloneFetchesNoApk()
    {
        serve("apk", QStringLiteral("/a.apk"));
        const PublishedApk answer = QCoro::waitFor(m_fetcher->checkServer(m_serverURL, logSink()));
        QVERIFY2(answer.ok(), qPrintable(answer.errorDescription));
        QCOMPARE(answer.version, QStringLiteral("2.3.1"));
        QCOMPARE(answer.filePath, QString());
        QCOMPARE(m_log, getLine());
        QTRY_COMPARE(m_stub->openConnections(), 0);
        QCOMPARE(m_stub->requests(), QStringList{versionPath});
        QCOMPARE(cacheEntries(), QStringList());
    }

    // A check and a fetch of one server share the version request; the check is answered
    // before the APK has come, and the download goes on for the fetch. A check that comes
    // after the answer is answered at once, and one that fails says why.
    void serverCheckSharesTheFetchsRequest()
    {
        serve("apk", QStringLiteral("/a.apk"));
        m_stub->hold(QStringLiteral("/a.apk"));
        auto fetching = start();
        QString checkLog;
        const PublishedApk answer =
            QCoro::waitFor(m_fetcher->checkServer(m_serverURL, [&](const QString &l) { checkLog += l + QLatin1Char('\n'); }));
        QVERIFY2(answer.ok(), qPrintable(answer.errorDescription));
        QCOMPARE(checkLog, getLine());
        QTRY_COMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/a.apk")}));

        const PublishedApk late = QCoro::waitFor(m_fetcher->checkServer(m_serverURL, {}));
        QVERIFY2(late.ok(), qPrintable(late.errorDescription));
        QCOMPARE(late.version, QStringLiteral("2.3.1"));
        m_stub->release(QStringLiteral("/a.apk"));
        const PublishedApk fetched = QCoro::waitFor(fetching);
        QVERIFY2(fetched.ok(), qPrintable(fetched.errorDescription));
        QCOMPARE(readFile(fetched.filePath), QByteArray("apk"));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/a.apk")}));

        m_stub->setJson(versionPath, "{\"versionName\":\"2.3.2\"}");
        const PublishedApk refused = QCoro::waitFor(m_fetcher->checkServer(m_serverURL, {}));
        QVERIFY(!refused.ok());
        QVERIFY2(refused.errorDescription.contains(QLatin1String("names no APK file")), qPrintable(refused.errorDescription));
    }

    void cancelOneOfTwoSharers()
    {
        serveGenerated((6 << 20) + 3, true);
        Cancellation cancel;
        QString otherLog;
        auto cancelled = start(&cancel);
        auto other = m_fetcher->fetch(m_serverURL, [&](const QString &l) { otherLog += l + QLatin1Char('\n'); });
        cancel.cancel();

        const PublishedApk gone = QCoro::waitFor(cancelled);
        QCOMPARE(gone.errorDescription, Messages::downloadCancelled());
        const PublishedApk kept = QCoro::waitFor(other);
        QVERIFY2(kept.ok(), qPrintable(kept.errorDescription));
        QCOMPARE(kept.sha256, patternDigest((6 << 20) + 3));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, QStringLiteral("/a.apk")}));
        // The one who left heard nothing after it left.
        QCOMPARE(m_log, getLine());
        QCOMPARE(otherLog, getLine() + downloadingLine(QStringLiteral("/a.apk")));
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.1.apk")});
    }

    // The only caller leaves mid-download, its server still holding the line open: it is
    // answered at once, the request is dropped and the partial file goes.
    void cancelSoleCallerMidDownload()
    {
        writeFile(cached(QStringLiteral("Tessary-2.3.0.apk")), "good older build");
        serveGenerated(12 << 20, true);
        m_stub->setSilentAfter(QStringLiteral("/a.apk"), 7 << 20);
        Cancellation cancel;
        auto task = start(&cancel);
        if (!QFileInfo::exists(QStringLiteral("/proc/self/fd")))
            QSKIP("needs /proc to see the partial download");
        QTRY_VERIFY(partialBytes() > 0);

        cancel.cancel();
        const PublishedApk result = QCoro::waitFor(task);
        QCOMPARE(result.errorDescription, Messages::downloadCancelled());
        QTRY_COMPARE(m_stub->openConnections(), 0);
        QTRY_COMPARE(partialBytes(), qint64(-1));
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("Tessary-2.3.0.apk")});

        // A new caller is not handed the abandoned job.
        m_stub->setSilentAfter(QStringLiteral("/a.apk"), 1 << 30);
        m_log.clear();
        const PublishedApk again = download();
        QVERIFY2(again.ok(), qPrintable(again.errorDescription));
        QCOMPARE(m_log, getLine() + downloadingLine(QStringLiteral("/a.apk")));
    }

    void cancelledBeforeStartSendsNothing()
    {
        serve("apk", QStringLiteral("/a.apk"));
        Cancellation cancel;
        cancel.cancel();
        const PublishedApk result = QCoro::waitFor(start(&cancel));
        QCOMPARE(result.errorDescription, Messages::downloadCancelled());
        QCOMPARE(m_log, QString());
        QCOMPARE(m_stub->requests(), QStringList());
    }

    // The fetcher goes (its model closes) while callers wait: they are answered, not left hanging.
    void fetcherDestroyedWhileWaiting()
    {
        serveGenerated(12 << 20, true);
        m_stub->setSilentAfter(QStringLiteral("/a.apk"), 1 << 20);
        auto task = start();
        QTRY_VERIFY(m_stub->requests().contains(QStringLiteral("/a.apk")));
        m_fetcher.reset();
        const PublishedApk result = QCoro::waitFor(task);
        QCOMPARE(result.errorDescription, Messages::downloadCancelled());
        QTRY_COMPARE(cacheEntries(), QStringList());
    }

    void sha256OfFile_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        QTest::newRow("one read exactly") << qint64(4 << 20);
        QTest::newRow("one read and a byte") << qint64((4 << 20) + 1);
        QTest::newRow("several reads") << qint64((9 << 20) + 333);
    }
    void sha256OfFile()
    {
        QFETCH(qint64, size);
        const QByteArray bytes = HttpStub::patternBytes(0, size);
        const QString path = TestEnvironment::freshFolder(QStringLiteral("hash")) + QStringLiteral("/f");
        writeFile(path, bytes);
        QCOMPARE(Sha256::ofFile(path), std::optional<QString>(digest(bytes)));

        // Fed in uneven pieces, it agrees.
        Sha256 incremental;
        for (qint64 offset = 0; offset < size; offset += 1000003)
            incremental.addData(QByteArrayView(bytes).sliced(offset, qMin<qint64>(1000003, size - offset)));
        QCOMPARE(incremental.hexDigest(), digest(bytes));
    }

    void sha256OfMissingFile()
    {
        QCOMPARE(Sha256::ofFile(m_cacheFolder + QStringLiteral("/none.apk")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestApkDownload)
#include "tst_apkdownload.moc"
