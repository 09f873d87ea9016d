#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// A scripted adb (tests/support/fake_adb.py) installed as <folder>/platform-tools/adb, found
// through ANDROID_HOME like a real SDK. Rules decide each answer; state persists across
// calls; every call is recorded. setState("serverDown", true) makes the next call print
// adb's "* daemon not running; starting now ..." lines before its answer.
class FakeAdb
{
public:
    FakeAdb();

    QString androidHome() const { return m_home; }
    QString adbPath() const { return m_home + QStringLiteral("/platform-tools/adb"); }
    // Sets ANDROID_HOME so that a model created afterwards finds this adb.
    void install() const;

    void setRules(const QJsonArray &rules) const;
    void setState(const QString &key, const QJsonValue &value) const;
    void replaceState(const QJsonObject &state) const;
    // Rules and state for one scenario.
    void load(const QJsonArray &rules, const QJsonObject &state) const;
    QJsonObject state() const;

    // Every call's arguments, in order.
    QList<QStringList> calls() const;
    // What each call read from its standard input, in the order of calls().
    QStringList inputs() const;
    // What the calls with exactly these arguments read from their standard input, in order.
    QStringList inputsTo(const QStringList &arguments) const;
    // Calls other than discovery's start-server, mdns services and devices -l.
    QList<QStringList> runCalls() const;
    bool called(const QStringList &argumentsPrefix) const;

    static QJsonObject rule(const QStringList &args, const QString &out, const QJsonObject &extra = {});

private:
    QList<QJsonObject> callRecords() const;
    // The state as the files hold it, for a caller that holds the lock.
    QJsonObject readState() const;

    QString m_home;
};

// Outputs copied from real adb and Android, for one screen at 192.168.1.50.
namespace FakeScreen {

inline const QString host = QStringLiteral("192.168.1.50");
inline const QString pairAddress = QStringLiteral("192.168.1.50:37001");
inline const QString connectAddress = QStringLiteral("192.168.1.50:41567");
inline const QString code = QStringLiteral("123456");
inline const QString instance = QStringLiteral("adb-R58M123ABCD-Xyz12a");
inline const QString serialNumber = QStringLiteral("R58M123ABCD"); // ro.serialno

inline const QString devicesHeader = QStringLiteral("List of devices attached\n");
inline const QString mdnsHeader = QStringLiteral("List of discovered mdns services\n");
inline const QString ownerListing = QStringLiteral(
    "1 owner:\nUser  0: admin=com.tessary.app/.AdminReceiver,DeviceOwner,Affiliated\n");
inline const QString otherOwnerListing = QStringLiteral(
    "1 owner:\nUser  0: admin=com.vendor.mdm/.AdminReceiver,DeviceOwner,Affiliated\n");
inline const QString noAccounts = QStringLiteral(
    "User UserInfo{0:Owner:c13}:\n  Accounts: 0\n\n  Active Sessions: 0\n");
inline const QString singleUser = QStringLiteral("Users:\n\tUserInfo{0:Owner:c13} running\n");
inline const QString workProfileUsers = QStringLiteral(
    "Users:\n\tUserInfo{0:Owner:4c13} running\n\tUserInfo{12:Work profile:1030} running\n"
    "\tUserInfo{150:Secure Folder:10061030} running\n");
// Android 7-11: usage on stderr, the error, exit status 0.
inline const QString listOwnersUnknown = QStringLiteral(
    "usage: dpm [subcommand] [options]\n"
    "usage: dpm set-active-admin [ --user <USER_ID> | current ] <COMPONENT>\n"
    "usage: dpm set-device-owner [ --user <USER_ID> | current *EXPERIMENTAL* ] [ --name <NAME> ] <COMPONENT>\n"
    "\n\nError: unknown command 'list-owners'\n");
inline const QString policyDumpOwned = QStringLiteral(
    "Current Device Policy Manager state:\n"
    "  Device Owner: \n"
    "    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
    "    name=\n"
    "    package=com.tessary.app\n"
    "    isOrganizationOwnedDevice=true\n"
    "    User ID: 0\n\n"
    "  Enabled Device Admins (User 0, provisioningState: 3):\n"
    "    com.tessary.app/.AdminReceiver:\n");
inline const QString policyDumpNoOwner = QStringLiteral(
    "Current Device Policy Manager state:\n\n"
    "  Enabled Device Admins (User 0, provisioningState: 0):\n");

// Flags in the fake's state that the default rules react to.
struct Options
{
    bool advertiseConnectBeforePairing = true; // Wireless debugging on and pairing dialog open
    bool alreadyConnected = false;             // adb already lists the screen
    bool alreadyOwner = false;
    QString androidVersion = QStringLiteral("14");
    // Android 7-11: `dpm list-owners` answers with its usage (exit 0); the owner is read from
    // `dumpsys device_policy`, and set-device-owner prints the old ComponentInfo form.
    bool legacyDpm = false;
};

// ro.build.version.sdk of an Android release ("9" is 28, "14" is 34).
int sdkLevel(const QString &androidVersion);

// Discovery and a healthy screen (Android 12+ unless legacyDpm). Prepend rules of a test to override.
QJsonArray defaultRules(const Options &options = {});
QJsonObject initialState(const Options &options = {});

} // namespace FakeScreen
