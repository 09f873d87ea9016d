#include "setup/ownerchecks.h"

#include "support/fakeadb.h"

#include <QTest>

// Reading owners, accounts and users from what Android 7 to 15 really print.
class TestOwnerChecks : public QObject
{
    Q_OBJECT

    static inline const QString tessary = QStringLiteral("com.tessary.app");

private Q_SLOTS:
    void devicePolicyDump_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("alreadyOwner");

        const QString header = QStringLiteral("Current Device Policy Manager state:\n");
        const QString immutable = QStringLiteral("  Immutable state:\n    mHasFeature=true\n    mIsWatch=false\n"
                                                 "    mIsAutomotive=false\n    mHasTelephonyFeature=true\n"
                                                 "    mSafetyChecker=null\n");
        const QString admins = QStringLiteral("\n  Enabled Device Admins (User 0, provisioningState: 3):\n"
                                              "    com.tessary.app/.AdminReceiver:\n      uid=10123\n");

        QTest::newRow("7-9 ours") << header + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
            "    name=\n    package=com.tessary.app\n    User ID: 0\n") + admins
                                  << false << true;
        QTest::newRow("10 ours") << header + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
            "    name=\n    package=com.tessary.app\n    canAccessDeviceIds=false\n    User ID: 0\n")
                                 << false << true;
        QTest::newRow("11 ours") << FakeScreen::policyDumpOwned << false << true;
        QTest::newRow("12/13 ours") << header + immutable + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
            "    name=\n    package=com.tessary.app\n    isOrganizationOwnedDevice=true\n    User ID: 0\n")
                                    << false << true;
        QTest::newRow("14/15 ours, no name line") << header + immutable + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
            "    package=com.tessary.app\n    isOrganizationOwnedDevice=true\n    User ID: 0\n") + admins
                                                  << false << true;
        QTest::newRow("10 other owner") << header + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.vendor.mdm/com.vendor.mdm.Admin}\n"
            "    name=Vendor MDM\n    package=com.vendor.mdm\n    canAccessDeviceIds=true\n    User ID: 0\n") + admins
                                        << true << false;
        QTest::newRow("14 other owner") << header + immutable + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.vendor.mdm/com.vendor.mdm.Admin}\n"
            "    package=com.vendor.mdm\n    isOrganizationOwnedDevice=true\n    User ID: 0\n")
                                        << true << false;
        // A package whose name merely starts like ours is someone else.
        QTest::newRow("look-alike package") << header + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.tessary.app.old/com.tessary.app.old.Admin}\n"
            "    package=com.tessary.app.old\n    User ID: 0\n")
                                            << true << false;
        QTest::newRow("admin line only") << header + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
            "    User ID: 0\n")
                                         << false << true;
        QTest::newRow("11 no owner") << FakeScreen::policyDumpNoOwner << false << false;
        QTest::newRow("12+ no owner") << header + immutable + admins << false << false;
        // Profile-owner blocks and the admin list name our package but never count.
        QTest::newRow("profile owner only") << header + QStringLiteral(
            "\n  Profile Owner (User 10): \n    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
            "    name=\n    package=com.tessary.app\n    canAccessDeviceIds=true\n") + admins
                                            << false << false;
        QTest::newRow("other device owner, ours as profile owner") << header + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.vendor.mdm/com.vendor.mdm.Admin}\n"
            "    package=com.vendor.mdm\n    User ID: 0\n\n"
            "  Profile Owner (User 10): \n    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
            "    package=com.tessary.app\n")
                                                                   << true << false;
        // Without the header the state is unknown and reads as no owner, as an empty listing would.
        QTest::newRow("ours as device owner, another app as profile owner") << header + QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
            "    package=com.tessary.app\n    User ID: 0\n\n"
            "  Profile Owner (User 10): \n    admin=ComponentInfo{com.vendor.work/com.vendor.work.Admin}\n"
            "    package=com.vendor.work\n")
                                                                            << true << true;
        QTest::newRow("another app as profile owner only") << header + QStringLiteral(
            "\n  Profile Owner (User 10): \n    admin=ComponentInfo{com.vendor.work/com.vendor.work.Admin}\n"
            "    name=\n    package=com.vendor.work\n") + admins
                                                           << true << false;
        QTest::newRow("no header") << QStringLiteral(
            "  Device Owner: \n    admin=ComponentInfo{com.vendor.mdm/com.vendor.mdm.Admin}\n"
            "    package=com.vendor.mdm\n    User ID: 0\n")
                                   << false << false;
        QTest::newRow("permission denial") << QStringLiteral(
            "Permission Denial: can't dump DevicePolicyManagerService from from pid=1234, uid=2000 due to missing "
            "android.permission.DUMP permission")
                                           << false << false;
        QTest::newRow("no service") << QStringLiteral("Can't find service: device_policy") << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }
    void devicePolicyDump()
    {
        QFETCH(QString, dump);
        QFETCH(bool, otherOwner);
        QFETCH(bool, alreadyOwner);
        const OwnerState state = OwnerChecks::fromDevicePolicyDump(dump, tessary);
        QCOMPARE(state.hasOtherOwner(), otherOwner);
        QCOMPARE(state.alreadyOwner, alreadyOwner);
    }

    void listOwners_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("unsupported");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("alreadyOwner");
        QTest::newRow("no owners") << QStringLiteral("no owners") << false << false << false;
        QTest::newRow("ours") << FakeScreen::ownerListing << false << false << true;
        QTest::newRow("other") << FakeScreen::otherOwnerListing << false << true << false;
        QTest::newRow("ours as profile owner only")
            << QStringLiteral("1 owner:\nUser 10: admin=com.tessary.app/.AdminReceiver,ProfileOwner,"
                              "ManagedProfileOwner(parentUserId=0)")
            << false << false << false;
        // Exact package match only: a device owner whose package merely starts like ours is another app.
        QTest::newRow("look-alike device owner")
            << QStringLiteral("1 owner:\nUser  0: admin=com.tessary.app.legacy/.AdminReceiver,DeviceOwner,Affiliated")
            << false << true << false;
        QTest::newRow("another device owner, ours as profile owner of user 10")
            << QStringLiteral("2 owners:\nUser  0: admin=com.vendor.mdm/.AdminReceiver,DeviceOwner,Affiliated\n"
                              "User 10: admin=com.tessary.app/.AdminReceiver,ProfileOwner,"
                              "ManagedProfileOwner(parentUserId=0)")
            << false << true << false;
        QTest::newRow("ours, another app as profile owner")
            << QStringLiteral("2 owners:\nUser  0: admin=com.tessary.app/.AdminReceiver,DeviceOwner,Affiliated\n"
                              "User 10: admin=com.vendor.work/.Admin,ProfileOwner,ManagedProfileOwner(parentUserId=0)")
            << false << true << true;
        QTest::newRow("unpadded, newer flags")
            << QStringLiteral("1 owner:\nUser 0: admin=com.tessary.app/.AdminReceiver,DeviceOwner")
            << false << false << true;
        // "DeviceOwner" in another app's flags says nothing about ours.
        QTest::newRow("our package name in another's class")
            << QStringLiteral("1 owner:\nUser  0: admin=com.vendor.mdm/com.tessary.app.Admin,DeviceOwner")
            << false << true << false;
        QTest::newRow("empty") << QString() << false << false << false;
        // Android 7-11: the usage text and the error, exit status 0, nothing about owners.
        QTest::newRow("android 7-11") << FakeScreen::listOwnersUnknown << true << false << false;
        QTest::newRow("android 9 usage") << QStringLiteral(
            "usage: dpm [subcommand] [options]\n"
            "dpm clear-freeze-period-record: clears framework-maintained record of past freeze periods\n\n"
            "Error: unknown command 'list-owners'")
                                         << true << false << false;
    }
    void listOwners()
    {
        QFETCH(QString, output);
        QFETCH(bool, unsupported);
        QFETCH(bool, otherOwner);
        QFETCH(bool, alreadyOwner);
        QCOMPARE(OwnerChecks::listOwnersUnsupported(output), unsupported);
        const OwnerState state = OwnerChecks::fromListOwners(output, tessary);
        QCOMPARE(state.hasOtherOwner(), otherOwner);
        QCOMPARE(state.alreadyOwner, alreadyOwner);
    }

    void accounts_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("count");
        const QString tail = QStringLiteral("\n  AccountManagerService: ...\n  Active Sessions: 0\n");
        QTest::newRow("none") << FakeScreen::noAccounts << 0;
        QTest::newRow("one") << QStringLiteral("User UserInfo{0:Owner:c13}:\n  Accounts: 1\n"
                                               "    Account {name=kiosk.ops@example.com, type=com.google}\n") + tail
                             << 1;
        QTest::newRow("two") << QStringLiteral("User UserInfo{0:Owner:c13}:\n  Accounts: 2\n"
                                               "    Account {name=kiosk.ops@example.com, type=com.google}\n"
                                               "    Account {name=ops, type=com.samsung.android.mobileservice}\n") + tail
                             << 2;
        QTest::newRow("one in each of two users")
            << QStringLiteral("User UserInfo{0:Owner:c13}:\n  Accounts: 1\n"
                              "    Account {name=a@example.com, type=com.google}\n") + tail
                   + QStringLiteral("User UserInfo{10:Work profile:1030}:\n  Accounts: 1\n"
                                    "    Account {name=b@example.com, type=com.google}\n") + tail
            << 2;
        QTest::newRow("pre-multi-user") << QStringLiteral("Accounts: 1\n  Account {name=a@example.com, type=com.google}\n")
                                        << 1;
        QTest::newRow("empty") << QString() << 0;
    }
    void accounts()
    {
        QFETCH(QString, output);
        QFETCH(int, count);
        QCOMPARE(OwnerChecks::countAccounts(output), count);
    }

    void users_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("count");
        QTest::newRow("single") << FakeScreen::singleUser << 1;
        QTest::newRow("single, 14+ flags") << QStringLiteral("Users:\n\tUserInfo{0:Owner:4c13} running\n") << 1;
        QTest::newRow("work profile and Secure Folder") << FakeScreen::workProfileUsers << 3;
        QTest::newRow("names with colons, not running")
            << QStringLiteral("Users:\n\tUserInfo{0:Propri\u00e9taire:c13} running\n\tUserInfo{999:Dual: apps:1030}\n") << 2;
        QTest::newRow("localised owner") << QStringLiteral("Users:\n\tUserInfo{0:\u673a\u4e3b:c13} running") << 1;
        // No UserInfo line: the check cannot tell and leaves the decision to Android.
        QTest::newRow("error") << QStringLiteral("/system/bin/sh: pm: inaccessible or not found") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void users()
    {
        QFETCH(QString, output);
        QFETCH(int, count);
        QCOMPARE(OwnerChecks::countUsers(output), count);
    }
};

QTEST_GUILESS_MAIN(TestOwnerChecks)
#include "tst_ownerchecks.moc"
