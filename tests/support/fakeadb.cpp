#include "support/fakeadb.h"

#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The fake's own lock (fake_adb.py takes it around every read and write of its files): a
// call that reads the state, counts a rule and writes the state back must not write over
// a change the test made meanwhile.
class FilesLock
{
public:
    explicit FilesLock(const QString &home)
        : m_fd(::open(QFile::encodeName(home + QStringLiteral("/.lock")).constData(), O_RDWR | O_CREAT, 0600))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~FilesLock()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    FilesLock(const FilesLock &) = delete;
    FilesLock &operator=(const FilesLock &) = delete;

private:
    int m_fd;
};

void writeJson(const QString &path, const QJsonDocument &document)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(document.toJson(QJsonDocument::Compact));
}

QJsonObject flags(std::initializer_list<std::pair<QString, QJsonValue>> values)
{
    QJsonObject object;
    for (const auto &[key, value] : values)
        object.insert(key, value);
    return object;
}

} // namespace

FakeAdb::FakeAdb()
    : m_home(TestEnvironment::freshFolder(QStringLiteral("sdk")))
{
    const QString script = qEnvironmentVariable("FAKE_ADB");
    Q_ASSERT_X(!script.isEmpty(), "FakeAdb", "FAKE_ADB must name tests/support/fake_adb.py");
    QDir().mkpath(m_home + QStringLiteral("/platform-tools"));
    QFile::link(script, adbPath());
    setRules({});
}

void FakeAdb::install() const { qputenv("ANDROID_HOME", m_home.toLocal8Bit()); }

void FakeAdb::setRules(const QJsonArray &rules) const
{
    const FilesLock lock(m_home);
    writeJson(m_home + QStringLiteral("/rules.json"), QJsonDocument(rules));
}

void FakeAdb::setState(const QString &key, const QJsonValue &value) const
{
    const FilesLock lock(m_home);
    QJsonObject current = readState();
    current.insert(key, value);
    writeJson(m_home + QStringLiteral("/state.json"), QJsonDocument(current));
}

void FakeAdb::replaceState(const QJsonObject &state) const
{
    const FilesLock lock(m_home);
    writeJson(m_home + QStringLiteral("/state.json"), QJsonDocument(state));
}

void FakeAdb::load(const QJsonArray &rules, const QJsonObject &state) const
{
    setRules(rules);
    replaceState(state);
}

QJsonObject FakeAdb::state() const
{
    const FilesLock lock(m_home);
    return readState();
}

QJsonObject FakeAdb::readState() const
{
    QFile file(m_home + QStringLiteral("/state.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QList<QJsonObject> FakeAdb::callRecords() const
{
    QList<QJsonObject> result;
    QFile file(m_home + QStringLiteral("/calls.jsonl"));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            result << QJsonDocument::fromJson(line).object();
    }
    return result;
}

QList<QStringList> FakeAdb::calls() const
{
    QList<QStringList> result;
    for (const QJsonObject &record : callRecords()) {
        QStringList args;
        for (const QJsonValue &value : record.value(QStringLiteral("args")).toArray())
            args << value.toString();
        result << args;
    }
    return result;
}

QStringList FakeAdb::inputs() const
{
    QStringList result;
    for (const QJsonObject &record : callRecords())
        result << record.value(QStringLiteral("stdin")).toString();
    return result;
}

QStringList FakeAdb::inputsTo(const QStringList &arguments) const
{
    const QList<QStringList> all = calls();
    const QStringList read = inputs();
    QStringList result;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == arguments)
            result << read[i];
    }
    return result;
}

QList<QStringList> FakeAdb::runCalls() const
{
    QList<QStringList> result;
    const QList<QStringList> discovery = {{QStringLiteral("start-server")},
                                          {QStringLiteral("mdns"), QStringLiteral("services")},
                                          {QStringLiteral("devices"), QStringLiteral("-l")}};
    for (const QStringList &call : calls()) {
        if (!discovery.contains(call))
            result << call;
    }
    return result;
}

bool FakeAdb::called(const QStringList &argumentsPrefix) const
{
    for (const QStringList &call : calls()) {
        if (call.mid(0, argumentsPrefix.size()) == argumentsPrefix)
            return true;
    }
    return false;
}

QJsonObject FakeAdb::rule(const QStringList &args, const QString &out, const QJsonObject &extra)
{
    QJsonObject object = extra;
    object.insert(QStringLiteral("args"), QJsonArray::fromStringList(args));
    if (!out.isEmpty())
        object.insert(QStringLiteral("out"), out);
    return object;
}

namespace FakeScreen {

int sdkLevel(const QString &androidVersion)
{
    static const QHash<QString, int> levels = {{QStringLiteral("7"), 24},  {QStringLiteral("8"), 26},  {QStringLiteral("9"), 28},
                                               {QStringLiteral("10"), 29}, {QStringLiteral("11"), 30}, {QStringLiteral("12"), 31},
                                               {QStringLiteral("13"), 33}, {QStringLiteral("14"), 34}, {QStringLiteral("15"), 35}};
    return levels.value(androidVersion.section(QLatin1Char('.'), 0, 0), 34);
}

QJsonObject initialState(const Options &options)
{
    return flags({{QStringLiteral("paired"), options.alreadyConnected},
                  {QStringLiteral("connected"), options.alreadyConnected},
                  {QStringLiteral("owner"), options.alreadyOwner}});
}

QJsonArray defaultRules(const Options &options)
{
    const QString connectLine = instance + QStringLiteral("\t_adb-tls-connect._tcp\t") + connectAddress + QLatin1Char('\n');
    const QString pairLine = instance + QStringLiteral("-QXjCrW\t_adb-tls-pairing._tcp\t") + pairAddress + QLatin1Char('\n');
    const QString deviceLine = connectAddress
                               + QStringLiteral("      device product:a52qnsxx model:Panel_A10 device:a52q transport_id:3\n");
    const QString ownerSet = QStringLiteral(
        "Success: Device owner set to package com.tessary.app/.AdminReceiver\n"
        "Active admin set to component com.tessary.app/.AdminReceiver\n");
    const QString monkey = QStringLiteral(
        "  bash arg: -p\n  bash arg: com.tessary.app\nEvents injected: 1\n"
        "## Network stats: elapsed time=35ms (0ms mobile, 0ms wifi, 35ms not connected)\n");

    QJsonArray rules;
    // Discovery.
    rules << FakeAdb::rule({QStringLiteral("start-server")}, {},
                           {{QStringLiteral("err"), QStringLiteral("* daemon not running; starting now at tcp:5037\n"
                                                                   "* daemon started successfully\n")}});
    rules << FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader + connectLine + QLatin1Char('\n'),
                           {{QStringLiteral("if"), flags({{QStringLiteral("paired"), true}})}});
    rules << FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                           mdnsHeader + pairLine + (options.advertiseConnectBeforePairing ? connectLine : QString())
                               + QLatin1Char('\n'));
    rules << FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + deviceLine + QLatin1Char('\n'),
                           {{QStringLiteral("if"), flags({{QStringLiteral("connected"), true}})}});
    rules << FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + QLatin1Char('\n'));

    // Pairing and connecting.
    // The code arrives on stdin, after adb's prompt.
    rules << FakeAdb::rule({QStringLiteral("pair"), pairAddress},
                           QStringLiteral("Successfully paired to ") + pairAddress
                               + QStringLiteral(" [guid=adb-R58M123ABCD-Xyz12a]\n"),
                           {{QStringLiteral("stdin"), code + QLatin1Char('\n')},
                            {QStringLiteral("set"), flags({{QStringLiteral("paired"), true}})}});
    rules << FakeAdb::rule({QStringLiteral("pair"), QStringLiteral("**")}, {},
                           {{QStringLiteral("err"), QStringLiteral("error: protocol fault (couldn't read status message): Success\n")},
                            {QStringLiteral("rc"), 1}});
    rules << FakeAdb::rule({QStringLiteral("connect"), connectAddress}, QStringLiteral("connected to ") + connectAddress + QLatin1Char('\n'),
                           {{QStringLiteral("if"), flags({{QStringLiteral("paired"), true}})},
                            {QStringLiteral("set"), flags({{QStringLiteral("connected"), true}})}});
    rules << FakeAdb::rule({QStringLiteral("connect"), QStringLiteral("*")},
                           QStringLiteral("failed to connect to ") + connectAddress + QLatin1Char('\n'));
    rules << FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("wait-for-device")}, {});
    rules << FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("getprop"),
                            QStringLiteral("ro.product.model")},
                           QStringLiteral("Panel A10\n"));
    rules << FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("getprop"),
                            QStringLiteral("ro.build.version.release")},
                           options.androidVersion + QLatin1Char('\n'));
    rules << FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("getprop"),
                            QStringLiteral("ro.serialno")},
                           serialNumber + QLatin1Char('\n'));
    rules << FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("getprop"),
                            QStringLiteral("ro.build.version.sdk")},
                           QString::number(sdkLevel(options.androidVersion)) + QLatin1Char('\n'));

    const QStringList shell = {QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell")};
    if (options.legacyDpm) {
        // Android 7-11 texts: no list-owners (usage on stderr, exit 0), the owner in the dump.
        rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dpm"), QStringLiteral("list-owners")}, {},
                               {{QStringLiteral("err"), listOwnersUnknown}, {QStringLiteral("rc"), 0}});
        rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dumpsys"), QStringLiteral("device_policy")}, policyDumpOwned,
                               {{QStringLiteral("if"), flags({{QStringLiteral("owner"), true}})}});
        rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dumpsys"), QStringLiteral("device_policy")}, policyDumpNoOwner);
        rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dpm"), QStringLiteral("set-device-owner"), QStringLiteral("**")},
                               QStringLiteral("Success: Device owner set to package "
                                              "ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
                                              "Active admin set to component {com.tessary.app/com.tessary.app.AdminReceiver}\n"),
                               {{QStringLiteral("set"), flags({{QStringLiteral("owner"), true}})}});
    }

    // Checks and enrollment (Android 12+ texts).
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dpm"), QStringLiteral("list-owners")}, ownerListing,
                           {{QStringLiteral("if"), flags({{QStringLiteral("owner"), true}})}});
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dpm"), QStringLiteral("list-owners")}, QStringLiteral("no owners\n"));
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dumpsys"), QStringLiteral("account")}, noAccounts);
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("pm"), QStringLiteral("list"), QStringLiteral("users")}, singleUser);
    rules << FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("install"), QStringLiteral("-r"),
                            QStringLiteral("-g"), QStringLiteral("**")},
                           QStringLiteral("Performing Streamed Install\nSuccess\n"));
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dpm"), QStringLiteral("remove-active-admin"), QStringLiteral("**")}, {},
                           {{QStringLiteral("err"), QStringLiteral("\nException occurred while executing 'remove-active-admin':\n"
                                                                   "java.lang.SecurityException: Attempt to remove non-test admin "
                                                                   "ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver} 0\n")},
                            {QStringLiteral("rc"), 255}});
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("dpm"), QStringLiteral("set-device-owner"), QStringLiteral("**")}, ownerSet,
                           {{QStringLiteral("set"), flags({{QStringLiteral("owner"), true}})}});
    // What was put is what get reads, "null" for a key never written.
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("settings"), QStringLiteral("put"), QStringLiteral("global"),
                                               QStringLiteral("*"), QStringLiteral("*")},
                           {}, {{QStringLiteral("set"), flags({{QStringLiteral("global.{$6}"), QStringLiteral("{$7}")}})}});
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("global"),
                                               QStringLiteral("*")},
                           {}, {{QStringLiteral("read"), QStringLiteral("global.{$6}")}});
    rules << FakeAdb::rule(shell + QStringList{QStringLiteral("monkey"), QStringLiteral("**")}, monkey);
    return rules;
}

} // namespace FakeScreen
