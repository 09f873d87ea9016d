#include "run/ownerchecks.h"

#include "support/fakeadb.h"
#include "support/fixtures.h"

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

        QTest::newRow("7-9 ours")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_android7-9_ours.txt") << false << true;
        QTest::newRow("10 ours")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_android10_ours.txt") << false << true;
        QTest::newRow("11 ours") << FakeScreen::policyDumpOwned << false << true;
        QTest::newRow("12/13 ours")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_android12-13_ours.txt") << false << true;
        QTest::newRow("14/15 ours, no name line")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_android14-15_ours.txt") << false << true;
        QTest::newRow("10 other owner")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_android10_other_owner.txt") << true << false;
        QTest::newRow("14 other owner")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_android14_other_owner.txt") << true << false;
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
        QTest::newRow("12+ no owner")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_android12_no_owner.txt") << false << false;
        // Profile-owner blocks and the admin list name our package but never count.
        QTest::newRow("profile owner only")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_ours_as_profile_owner.txt") << false << false;
        QTest::newRow("other device owner, ours as profile owner")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_other_owner_ours_as_profile_owner.txt") << true << false;
        QTest::newRow("ours as device owner, another app as profile owner")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_ours_other_as_profile_owner.txt") << true << true;
        QTest::newRow("another app as profile owner only")
            << FIXTURE_TEXT("run/data/dumpsys_device_policy_other_as_profile_owner.txt") << true << false;
        // Without the header the state is unknown and reads as no owner, as an empty listing would.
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
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << FakeScreen::noAccounts << 0 << QStringList();
        QTest::newRow("one") << FIXTURE_TEXT("run/data/dumpsys_account_one.txt") << 1
                             << QStringList{QStringLiteral("kiosk.ops@example.com (com.google)")};
        QTest::newRow("two") << FIXTURE_TEXT("run/data/dumpsys_account_two.txt") << 2
                             << QStringList{QStringLiteral("kiosk.ops@example.com (com.google)"),
                                            QStringLiteral("ops (com.samsung.android.mobileservice)")};
        QTest::newRow("one in each of two users") << FIXTURE_TEXT("run/data/dumpsys_account_two_users.txt") << 2
                                                  << QStringList{QStringLiteral("a@example.com (com.google)"),
                                                                 QStringLiteral("b@example.com (com.google)")};
        QTest::newRow("pre-multi-user") << QStringLiteral("Accounts: 1\n  Account {name=a@example.com, type=com.google}\n")
                                        << 1 << QStringList{QStringLiteral("a@example.com (com.google)")};
        // Windows adb ends lines with CR LF; a display name may hold a comma and braces.
        QTest::newRow("CR LF, comma in the name")
            << QStringLiteral("Accounts: 1\r\n    Account {name=Ops, Lobby {2}, type=com.microsoft.workaccount}\r\n") << 1
            << QStringList{QStringLiteral("Ops, Lobby {2} (com.microsoft.workaccount)")};
        // A line cut short counts, yet names nothing it cannot name whole.
        QTest::newRow("cut line") << QStringLiteral("Accounts: 1\n    Account {name=a@example.com, type=com.goo") << 1
                                  << QStringList();
        QTest::newRow("empty") << QString() << 0 << QStringList();
    }
    void accounts()
    {
        QFETCH(QString, output);
        QFETCH(int, count);
        QFETCH(QStringList, shown);
        QCOMPARE(OwnerChecks::countAccounts(output), count);
        QCOMPARE(OwnerChecks::signedInAccounts(output), shown);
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
