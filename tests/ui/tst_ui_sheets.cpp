// The pairing and manual-entry sheets: what the operator types becomes the run's
// arguments, as seen by the fake adb.

#include "uirig.h"

#include "setup/messages.h"
#include "support/testenvironment.h"
#include "ui/contentview.h"
#include "ui/manualsheet.h"
#include "ui/pairsheet.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace UiRig;

namespace {

const Screen livingRoom{QStringLiteral("192.168.1.50"), QStringLiteral("Living room"), FakeScreen::pairAddress,
                        FakeScreen::connectAddress, std::nullopt, false};

} // namespace

class TestSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void pairSheetLooks()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        content.setUpScreen(livingRoom);
        PairSheet *sheet = content.pairSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->isModal() && sheet->windowModality() == Qt::WindowModal);
        QCOMPARE(sheet->width(), 400);
        QVERIFY(visibleWithText(sheet, QStringLiteral("Pair with Living room")));
        QVERIFY(visibleWithText(sheet, QStringLiteral("Type the 6-digit Wi-Fi pairing code shown on the screen.")));
        auto *field = byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing code"));
        QVERIFY(field);
        QCOMPARE(field->placeholderText(), QStringLiteral("123456"));
        QCOMPARE(field->width(), 160);
        QCOMPARE(sheet->focusWidget(), field);
        auto *start = byAccessibleName<QPushButton>(sheet, QStringLiteral("Pair & set up"));
        QVERIFY(start && start->isDefault() && !start->isEnabled());
        // The "&" is shown, not taken as a keyboard mnemonic.
        QVERIFY(QKeySequence::mnemonic(start->text()).isEmpty());
    }

    void pairSheetCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("byButton");

        QTest::newRow("plain") << "123456" << true << "123456" << true;
        QTest::newRow("space") << "123 456" << true << "123456" << false;
        QTest::newRow("dash") << "123-456" << true << "123456" << false;
        QTest::newRow("letters dropped") << "12a34b56" << true << "123456" << false;
        QTest::newRow("full-width digits count as digits") << QStringLiteral("１２３４５６") << true << QStringLiteral("123456")
                                                    << false;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0664\u0668\u0662\u0669\u0661\u0663") << true
                                             << QStringLiteral("482913") << false;
        // Fractions, superscripts and Roman numerals are numbers but no digit of a code.
        QTest::newRow("numbers that are no digits") << QStringLiteral("\u00bd\u00b2\uff13\u216756") << false << QString()
                                                    << false;
        QTest::newRow("seven digits") << "1234567" << false << QString() << false;
        QTest::newRow("five digits") << "12345" << false << QString() << false;
        QTest::newRow("nothing") << "" << false << QString() << false;
        QTest::newRow("tab and spaces") << "\t123 456 " << true << "123456" << false;
    }

    void pairSheetCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        QFETCH(QString, code);
        QFETCH(bool, byButton);

        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        content.setUpScreen(livingRoom);
        QPointer<PairSheet> sheet = content.pairSheet();
        auto *field = byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing code"));
        auto *start = byAccessibleName<QPushButton>(sheet, QStringLiteral("Pair & set up"));
        typeText(field, typed);
        QCOMPARE(field->text(), typed);
        QCOMPARE(start->isEnabled(), enabled);

        if (byButton)
            QTest::mouseClick(start, Qt::LeftButton);
        else
            QTest::keyClick(field, Qt::Key_Return);

        if (!enabled) {
            QVERIFY(sheet && sheet->isVisible());
            QVERIFY(!rig.model->busy());
            return;
        }
        QTRY_VERIFY(!sheet);
        QVERIFY(rig.model->busy());
        QCOMPARE(rig.model->activeScreenLabel(), std::optional<QString>(livingRoom.label));
        QVERIFY(rig.waitForRunEnd());
        // Exactly one run, paired with the code digits at the screen's pairing address.
        const QList<QStringList> calls = rig.pairAndConnectCalls();
        QVERIFY(!calls.isEmpty());
        QCOMPARE(calls.first(), (QStringList{QStringLiteral("pair"), FakeScreen::pairAddress}));
        QCOMPARE(rig.fake.inputsTo(calls.first()), QStringList{code + QLatin1Char('\n')});
        QCOMPARE(std::count_if(calls.cbegin(), calls.cend(),
                               [](const QStringList &c) { return c.first() == QLatin1String("pair"); }),
                 1);
    }

    void pairingFailureReopensTheSheet_data()
    {
        QTest::addColumn<QString>("pairOutput");
        QTest::addColumn<bool>("reopens");
        // adb's own words (adb exits 0 either way before late 2023).
        QTest::newRow("wrong code") << "Failed: Wrong password or connection was dropped." << true;
        QTest::newRow("adb without pair") << "adb: unknown command pair" << false;
        QTest::newRow("paired") << "Successfully paired to 192.168.1.50:37001 [guid=adb-X]" << false;
    }

    void pairingFailureReopensTheSheet()
    {
        QFETCH(QString, pairOutput);
        QFETCH(bool, reopens);
        QJsonArray rules{rule({QStringLiteral("pair"), QStringLiteral("**")}, pairOutput + QLatin1Char('\n'))};
        for (const QJsonValue &r : shortRunRules())
            rules << r;
        Rig rig(rules);
        ContentView content(rig.model.get());
        content.show();
        content.setUpScreen(livingRoom);
        QPointer<PairSheet> first = content.pairSheet();
        typeText(byAccessibleName<QLineEdit>(first, QStringLiteral("Pairing code")), QStringLiteral("123 456"));
        QTest::mouseClick(byAccessibleName<QPushButton>(first, QStringLiteral("Pair & set up")), Qt::LeftButton);
        QTRY_VERIFY(!first);
        QVERIFY(rig.waitForRunEnd());

        PairSheet *again = content.pairSheet();
        QCOMPARE(bool(again), reopens);
        if (!reopens)
            return;
        // Same screen, the failure under the field, the code ready to be typed over.
        QCOMPARE(again->screen(), livingRoom);
        QVERIFY(visibleWithText(again, Messages::pairingFailed));
        auto *field = byAccessibleName<QLineEdit>(again, QStringLiteral("Pairing code"));
        QCOMPARE(field->text(), QStringLiteral("123456"));
        QCOMPARE(field->selectedText(), QStringLiteral("123456"));
        typeText(field, QStringLiteral("654321"));
        QCOMPARE(field->text(), QStringLiteral("654321"));
        again->reject();
    }

    void cancelKeepsNothing()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();

        content.setUpScreen(livingRoom);
        QPointer<PairSheet> pair = content.pairSheet();
        typeText(byAccessibleName<QLineEdit>(pair, QStringLiteral("Pairing code")), QStringLiteral("123456"));
        QTest::mouseClick(byAccessibleName<QPushButton>(pair, QStringLiteral("Cancel")), Qt::LeftButton);
        QTRY_VERIFY(!pair);
        content.setUpScreen(livingRoom);
        QCOMPARE(byAccessibleName<QLineEdit>(content.pairSheet(), QStringLiteral("Pairing code"))->text(), QString());
        content.pairSheet()->reject();
        QTRY_VERIFY(!content.pairSheet());

        content.openManualSheet();
        QPointer<ManualSheet> manual = content.manualSheet();
        typeText(byAccessibleName<QLineEdit>(manual, QStringLiteral("IP address & port")),
                         QStringLiteral("10.0.0.5:5555"));
        QTest::mouseClick(byAccessibleName<QPushButton>(manual, QStringLiteral("Cancel")), Qt::LeftButton);
        QTRY_VERIFY(!manual);
        content.openManualSheet();
        QCOMPARE(byAccessibleName<QLineEdit>(content.manualSheet(), QStringLiteral("IP address & port"))->text(),
                 QString());
        content.manualSheet()->reject();

        QVERIFY(!rig.model->busy());
        QVERIFY(rig.fake.runCalls().isEmpty());
    }

    void manualSheetLooks()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        QTest::mouseClick(byAccessibleName(&content, QStringLiteral("Enter IP address manually…")), Qt::LeftButton);
        ManualSheet *sheet = content.manualSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->windowModality() == Qt::WindowModal);
        QCOMPARE(sheet->width(), 520);
        QVERIFY(visibleWithText(sheet, QStringLiteral("Enter the screen's details")));
        QVERIFY(visibleWithText(
            sheet, QStringLiteral("Use this if the screen doesn't appear automatically (some networks block discovery).")));
        const QList<std::pair<QString, QString>> fields = {
            {QStringLiteral("Pairing IP & port"), QStringLiteral("192.168.1.50:37123")},
            {QStringLiteral("Pairing code"), QStringLiteral("123456")},
            {QStringLiteral("IP address & port"), QStringLiteral("192.168.1.50:41567 (under Wireless debugging)")},
        };
        for (const auto &[name, placeholder] : fields) {
            QLabel *label = visibleWithText(sheet, name);
            QVERIFY2(label, qPrintable(name));
            QVERIFY(!label->buddy() || QKeySequence::mnemonic(label->text()).isEmpty());
            QCOMPARE(byAccessibleName<QLineEdit>(sheet, name)->placeholderText(), placeholder);
        }
        auto *start = byAccessibleName<QPushButton>(sheet, QStringLiteral("Set up"));
        QVERIFY(start->isDefault());
        QVERIFY(!start->isEnabled());
        // The code alone does not make a screen.
        typeText(byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing code")), QStringLiteral("123456"));
        QVERIFY(!start->isEnabled());
        sheet->reject();
    }

    void manualCompletion_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("pairAddress"); // empty: absent
        QTest::addColumn<QString>("connectAddress");
        QTest::addColumn<QString>("passedCode");

        QTest::newRow("only connect") << "" << "" << "192.168.1.50:41567" << "192.168.1.50" << ""
                                      << "192.168.1.50:41567" << "";
        QTest::newRow("only pair") << "192.168.1.50:37001" << "123 456" << "" << "192.168.1.50"
                                   << "192.168.1.50:37001" << "" << "123456";
        QTest::newRow("both, label from connect") << "10.0.0.5:37001" << "123456" << "10.0.0.6:41567" << "10.0.0.6"
                                                  << "10.0.0.5:37001" << "10.0.0.6:41567" << "123456";
        QTest::newRow("no port") << "" << "" << " \ttv-lobby.local  " << "tv-lobby.local" << ""
                                 << "tv-lobby.local" << "";
        QTest::newRow("ipv6 literal") << "" << "" << "fe80::1:5555" << "fe80" << "" << "fe80::1:5555" << "";
        QTest::newRow("leading colons") << "" << "" << "::ffff:10.0.0.9:5555" << "ffff" << ""
                                        << "::ffff:10.0.0.9:5555" << "";
        QTest::newRow("inner spaces kept") << "" << "" << "  10.0.0.7 :5555 " << "10.0.0.7 " << ""
                                           << "10.0.0.7 :5555" << "";
        QTest::newRow("spaces only") << "   " << "" << "\t " << "screen" << "" << "" << "";
    }

    void manualCompletion()
    {
        QFETCH(QString, pair);
        QFETCH(QString, code);
        QFETCH(QString, connect);
        QFETCH(QString, label);
        QFETCH(QString, pairAddress);
        QFETCH(QString, connectAddress);
        QFETCH(QString, passedCode);

        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        QTest::mouseClick(byAccessibleName(&content, QStringLiteral("Enter IP address manually…")), Qt::LeftButton);
        QPointer<ManualSheet> sheet = content.manualSheet();
        typeText(byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing IP & port")), pair);
        typeText(byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing code")), code);
        typeText(byAccessibleName<QLineEdit>(sheet, QStringLiteral("IP address & port")), connect);
        QCOMPARE(byAccessibleName<QLineEdit>(sheet, QStringLiteral("IP address & port"))->text(), connect);
        auto *start = byAccessibleName<QPushButton>(sheet, QStringLiteral("Set up"));
        QVERIFY(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);

        QTRY_VERIFY(!sheet);
        QCOMPARE(rig.model->activeScreenLabel(), std::optional<QString>(label));
        QVERIFY(rig.waitForRunEnd());

        // The fake pairs with anything and connects to nothing, so the calls show which
        // addresses and code the run received.
        QList<QStringList> expected;
        if (!pairAddress.isEmpty() && !passedCode.isEmpty())
            expected << QStringList{QStringLiteral("pair"), pairAddress};
        if (!connectAddress.isEmpty())
            expected << QStringList{QStringLiteral("connect"), connectAddress};
        QCOMPARE(rig.pairAndConnectCalls(), expected);
        if (!expected.isEmpty() && expected.first().first() == QLatin1String("pair"))
            QCOMPARE(rig.fake.inputsTo(expected.first()), QStringList{passedCode + QLatin1Char('\n')});
    }
};

QTEST_MAIN(TestSheets)
#include "tst_ui_sheets.moc"
