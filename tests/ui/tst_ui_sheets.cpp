// The pairing and manual-entry sheets: what the operator types becomes the run's
// arguments, as seen by the fake adb.

#include "uirig.h"

#include "base/messages.h"
#include "discovery/manualentry.h"
#include "history/history.h"
#include "support/testenvironment.h"
#include "ui/contentview.h"
#include "ui/historysheet.h"
#include "ui/manualsheet.h"
#include "ui/pairsheet.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace UiRig;

namespace {

const Screen livingRoom{QStringLiteral("192.168.1.50"), QStringLiteral("Living room"), FakeScreen::pairAddress,
                        FakeScreen::connectAddress, std::nullopt, false};

// Three runs of the history file, written out of time order.
QList<QJsonObject> historyEntries()
{
    const auto entry = [](const QString &finished, const QString &screen, const QString &serial, const QString &model,
                          const QString &android, const QString &version, const QString &failure) {
        return QJsonObject{{QStringLiteral("started"), finished},
                           {QStringLiteral("finished"), finished},
                           {QStringLiteral("screen"), screen},
                           {QStringLiteral("adbSerial"), serial},
                           {QStringLiteral("serialNumber"), serial},
                           {QStringLiteral("model"), model},
                           {QStringLiteral("android"), android},
                           {QStringLiteral("apkVersion"), version},
                           {QStringLiteral("success"), failure.isEmpty()},
                           {QStringLiteral("message"), failure.isEmpty() ? Messages::success() : failure},
                           {QStringLiteral("log"), QStringLiteral("$ adb -s ") + serial + QStringLiteral(" shell\n")}};
    };
    return {
        entry(QStringLiteral("2024-03-06T09:30:00.000Z"), QStringLiteral("Kitchen"), QStringLiteral("R58M111BBBB"),
              QStringLiteral("Panel B"), QStringLiteral("13"), QStringLiteral("2.1.0"), Messages::installFailed()),
        entry(QStringLiteral("2024-03-05T10:00:00.000Z"), QStringLiteral("Lobby"), QStringLiteral("R58M000AAAA"),
              QStringLiteral("Panel A"), QStringLiteral("14"), QStringLiteral("2.1.0"), {}),
        entry(QStringLiteral("2024-03-07T08:15:00.000Z"), QStringLiteral("Hall"), QStringLiteral("R58M222CCCC"),
              QStringLiteral("Panel C"), QStringLiteral("12"), QStringLiteral("2.2.0"), {}),
    };
}

// The history file with a torn line among the runs.
void writeHistory()
{
    QFile::remove(SetupModel::historyFile());
    const QList<QJsonObject> entries = historyEntries();
    QVERIFY(History::append(SetupModel::historyFile(), History::Record::fromJson(entries[0])));
    QFile file(SetupModel::historyFile());
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"finished\": \"2024-03-0\n");
    file.close();
    QVERIFY(History::append(SetupModel::historyFile(), History::Record::fromJson(entries[1])));
    QVERIFY(History::append(SetupModel::historyFile(), History::Record::fromJson(entries[2])));
}

QStringList shownScreens(const HistorySheet *sheet)
{
    QStringList screens;
    const QAbstractItemModel *rows = sheet->table()->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        screens << rows->index(row, 1).data().toString();
    return screens;
}

bool showsNote(const QWidget *sheet, const QString &part)
{
    const auto labels = sheet->findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&](QLabel *l) { return l->isVisible() && l->text().contains(part); });
}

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
        rig.useLocalApk(); // the run goes to the screen without asking a server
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
            QVERIFY(!content.selection()->busy());
            return;
        }
        QTRY_VERIFY(!sheet);
        QVERIFY(content.selection()->busy());
        QCOMPARE(content.selection()->activeScreenLabel(), std::optional<QString>(livingRoom.label));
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
        rig.useLocalApk(); // the run goes to the screen without asking a server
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
        QVERIFY(visibleWithText(again, Messages::pairingFailed()));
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

        QVERIFY(!content.selection()->busy());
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
        QTest::newRow("spaces around") << "" << "" << " \ttv-lobby.local:5555  " << "tv-lobby.local" << ""
                                       << "tv-lobby.local:5555" << "";
        QTest::newRow("copied from a browser") << "" << "" << "https://192.168.1.50:41567/" << "192.168.1.50" << ""
                                               << "192.168.1.50:41567" << "";
    }

    void manualAddressChecks_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<bool>("pairWrong");
        QTest::addColumn<bool>("codeWrong");
        QTest::addColumn<bool>("connectWrong");
        QTest::addColumn<bool>("startable");

        QTest::newRow("connect address") << "" << "" << "192.168.1.50:41567" << false << false << false << true;
        QTest::newRow("pairing address") << "192.168.1.50:37001" << "123456" << "" << false << false << false << true;
        QTest::newRow("highest port") << "" << "" << "10.0.0.1:65535" << false << false << false << true;
        QTest::newRow("bracketed IPv6") << "" << "" << "[fe80::1]:5555" << false << false << false << true;
        QTest::newRow("spaces and tabs around") << " \t10.0.0.8:37001  " << "123456" << "" << false << false << false << true;
        QTest::newRow("copied from a browser") << "http://10.0.0.8:37001/" << "123456" << "HTTPS://10.0.0.8:5555"
                                               << false << false << false << true;
        QTest::newRow("negative port") << "" << "" << "192.168.1.50:-7" << false << false << true << false;
        QTest::newRow("port too large") << "" << "" << "192.168.1.50:70000" << false << false << true << false;
        QTest::newRow("port zero") << "10.0.0.1:0" << "123456" << "" << true << false << false << false;
        QTest::newRow("a word") << "" << "" << "hello" << false << false << true << false;
        QTest::newRow("no port") << "" << "" << "tv-lobby.local" << false << false << true << false;
        QTest::newRow("no host") << ":5555" << "123456" << "" << true << false << false << false;
        QTest::newRow("space in the host") << "" << "" << "  10.0.0.7 :5555 " << false << false << true << false;
        QTest::newRow("IPv6 without brackets") << "" << "" << "fe80::1:5555" << false << false << true << false;
        QTest::newRow("spaces only") << "   " << "" << "\t " << true << false << true << false;
        QTest::newRow("one good, one wrong") << "192.168.1.50:37001" << "123456" << "hello" << false << false << true << false;
        QTest::newRow("pairing without its code") << "192.168.1.50:37001" << "" << "" << false << true << false << false;
        QTest::newRow("five digits") << "192.168.1.50:37001" << "12345" << "" << false << true << false << false;
        QTest::newRow("seven digits") << "" << "1234567" << "10.0.0.1:5555" << false << true << false << false;
        QTest::newRow("nothing typed") << "" << "" << "" << false << false << false << false;
    }

    // Fields are checked on Start (and when left), never while typing.
    void manualAddressChecks()
    {
        QFETCH(QString, pair);
        QFETCH(QString, code);
        QFETCH(QString, connect);
        QFETCH(bool, pairWrong);
        QFETCH(bool, codeWrong);
        QFETCH(bool, connectWrong);
        QFETCH(bool, startable);

        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        content.openManualSheet();
        QPointer<ManualSheet> sheet = content.manualSheet();
        QVERIFY(sheet);
        const int height = sheet->height();
        auto *pairField = byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing IP & port"));
        auto *codeField = byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing code"));
        auto *connectField = byAccessibleName<QLineEdit>(sheet, QStringLiteral("IP address & port"));
        pairField->insert(pair);
        codeField->insert(code);
        connectField->insert(connect);

        const struct
        {
            QString field;
            QString typed;
            bool wrong;
        } checks[] = {{QStringLiteral("Pairing IP & port"), pair, pairWrong},
                      {QStringLiteral("Pairing code"), code, codeWrong},
                      {QStringLiteral("IP address & port"), connect, connectWrong}};
        for (const auto &check : checks)
            QVERIFY(!byAccessibleName<QLabel>(sheet, check.field + QStringLiteral(" problem"))->isVisible());

        QTest::keyClick(connectField, Qt::Key_Return);
        if (!startable) {
            QVERIFY(sheet && sheet->isVisible());
            QVERIFY(rig.model->runQueue()->runs().isEmpty());
            for (const auto &check : checks) {
                auto *problem = byAccessibleName<QLabel>(sheet, check.field + QStringLiteral(" problem"));
                QCOMPARE(problem->isVisible(), check.wrong);
                if (check.wrong && check.field != QLatin1String("Pairing code"))
                    QCOMPARE(problem->text(), ManualEntry::addressProblem(check.typed).value());
            }
            // The messages fit: the sheet grows to hold them.
            QCOMPARE(sheet->height() > height, pairWrong || codeWrong || connectWrong);
            sheet->reject();
            return;
        }
        QTRY_VERIFY(!sheet);
        QCOMPARE(rig.model->runQueue()->runs().size(), 1);
        QVERIFY(rig.waitForRunEnd());
    }

    // Leaving a field checks it; a failed run's values are there again for the retry, a
    // successful one's are not.
    void manualFieldCheckedWhenLeftAndKeptForRetry()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        content.openManualSheet();
        QPointer<ManualSheet> sheet = content.manualSheet();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        auto *pairField = byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing IP & port"));
        auto *codeField = byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing code"));
        auto *connectField = byAccessibleName<QLineEdit>(sheet, QStringLiteral("IP address & port"));
        auto *pairProblem = byAccessibleName<QLabel>(sheet, QStringLiteral("Pairing IP & port problem"));
        pairField->setFocus();
        typeText(pairField, QStringLiteral("10.0.0.9"));
        QVERIFY(!pairProblem->isVisible());
        codeField->setFocus();
        QTRY_VERIFY(pairProblem->isVisible());
        QCOMPARE(pairProblem->text(), ManualEntry::addressProblem(QStringLiteral("10.0.0.9")).value());

        pairField->setText(QStringLiteral("10.0.0.9:37001"));
        codeField->setText(QStringLiteral("123456"));
        connectField->setText(QStringLiteral("10.0.0.9:5555"));
        QTest::mouseClick(byAccessibleName<QPushButton>(sheet, QStringLiteral("Set up")), Qt::LeftButton);
        QTRY_VERIFY(!sheet);
        // The fake pairs, then cannot connect: the run fails.
        QVERIFY(rig.waitForRunEnd());
        QVERIFY(!rig.model->runQueue()->runs().first()->succeeded());

        content.openManualSheet();
        sheet = content.manualSheet();
        QCOMPARE(byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing IP & port"))->text(), QStringLiteral("10.0.0.9:37001"));
        QCOMPARE(byAccessibleName<QLineEdit>(sheet, QStringLiteral("Pairing code"))->text(), QStringLiteral("123456"));
        QCOMPARE(byAccessibleName<QLineEdit>(sheet, QStringLiteral("IP address & port"))->text(), QStringLiteral("10.0.0.9:5555"));
        sheet->reject();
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
        rig.useLocalApk(); // the run goes to the screen without asking a server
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
        QCOMPARE(content.selection()->activeScreenLabel(), std::optional<QString>(label));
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

    void historySheet()
    {
        Rig rig;
        writeHistory();
        ContentView content(rig.model.get());
        content.show();
        QTest::mouseClick(byAccessibleName(&content, QStringLiteral("History…")), Qt::LeftButton);
        QPointer<HistorySheet> sheet = content.historySheet();
        QVERIFY(sheet);
        QVERIFY(sheet->windowModality() == Qt::WindowModal);
        for (const QString &name : {QStringLiteral("Filter history"), QStringLiteral("Runs"),
                                    QStringLiteral("Log of the selected run"), QStringLiteral("Export CSV…"),
                                    QStringLiteral("Close")})
            QVERIFY2(byAccessibleName<QWidget>(sheet, name), qPrintable(name));

        // Newest first, each column as the operator reads it; the torn line is mentioned.
        QCOMPARE(shownScreens(sheet), (QStringList{QStringLiteral("Hall"), QStringLiteral("Kitchen"), QStringLiteral("Lobby")}));
        const QAbstractItemModel *rows = sheet->table()->model();
        QCOMPARE(rows->columnCount(), HistorySheet::columnTitles().size());
        for (int column = 0; column < rows->columnCount(); ++column)
            QCOMPARE(rows->headerData(column, Qt::Horizontal).toString(), HistorySheet::columnTitles()[column]);
        const QStringList kitchen = [&] {
            QStringList cells;
            for (int column = 0; column < rows->columnCount(); ++column)
                cells << rows->index(1, column).data().toString();
            return cells;
        }();
        const QString localTime = QDateTime::fromString(QStringLiteral("2024-03-06T09:30:00.000Z"), Qt::ISODateWithMs)
                                      .toLocalTime()
                                      .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QCOMPARE(kitchen, (QStringList{localTime, QStringLiteral("Kitchen"), QStringLiteral("R58M111BBBB"),
                                       QStringLiteral("Panel B"), QStringLiteral("13"), QStringLiteral("2.1.0"),
                                       QStringLiteral("Failed: ") + Messages::installFailed()}));
        QCOMPARE(rows->index(0, 6).data().toString(), QStringLiteral("Set up"));
        QVERIFY(showsNote(sheet, QStringLiteral("1 damaged line of %1 was skipped.").arg(SetupModel::historyFile())));

        // The selected run's log, read-only.
        auto *log = byAccessibleName<QPlainTextEdit>(sheet, QStringLiteral("Log of the selected run"));
        QVERIFY(log->isReadOnly());
        QCOMPARE(log->toPlainText(), QStringLiteral("$ adb -s R58M222CCCC shell\n"));
        QTableView *table = sheet->table();
        const QRect lobby = table->visualRect(rows->index(2, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, lobby.center());
        QCOMPARE(log->toPlainText(), QStringLiteral("$ adb -s R58M000AAAA shell\n"));

        // Escape closes it.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
    }

    // Every column stays in view: whole where there is room, else the widest columns give
    // way and elide, with the whole text in the tooltip; the narrow ones keep theirs.
    void historyColumnsFit_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<qreal>("pointSize");
        const QString longName = QStringLiteral("Reception panel beside the revolving door, ground floor, east wing ").repeated(2);
        QTest::newRow("short texts") << "Hall" << "" << 0.0;
        QTest::newRow("short texts, 14 pt") << "Hall" << "" << 14.0;
        QTest::newRow("long texts") << longName << Messages::installFailed().repeated(3) << 0.0;
        QTest::newRow("long texts, 14 pt") << longName << Messages::installFailed().repeated(3) << 14.0;
    }
    void historyColumnsFit()
    {
        QFETCH(QString, screen);
        QFETCH(QString, failure);
        QFETCH(qreal, pointSize);
        const QFont original = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
        if (pointSize > 0) {
            QFont large = original;
            large.setPointSizeF(pointSize);
            QApplication::setFont(large);
        }
        Rig rig;
        QFile::remove(SetupModel::historyFile());
        QJsonObject entry = historyEntries().first();
        entry[QStringLiteral("screen")] = screen;
        entry[QStringLiteral("success")] = failure.isEmpty();
        entry[QStringLiteral("message")] = failure.isEmpty() ? Messages::success() : failure;
        QVERIFY(History::append(SetupModel::historyFile(), History::Record::fromJson(entry)));
        ContentView content(rig.model.get());
        content.resize(1000, 700);
        content.show();
        content.openHistorySheet();
        HistorySheet *sheet = content.historySheet();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QTableView *table = sheet->table();
        QHeaderView *header = table->horizontalHeader();
        const QAbstractItemModel *rows = table->model();

        QVERIFY2(header->length() <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(table->viewport()->width())));
        QList<int> shown;
        for (int column = 0; column < rows->columnCount(); ++column)
            shown << header->sectionSize(column);
        // What each column needs for its whole text and title.
        header->setStretchLastSection(false);
        table->resizeColumnsToContents();
        const auto whole = [&](int column) { return shown[column] >= header->sectionSize(column); };
        for (int column = 0; column < rows->columnCount(); ++column) {
            const QModelIndex cell = rows->index(0, column);
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), cell.data().toString());
            QCOMPARE(rows->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), HistorySheet::columnTitles()[column]);
            const bool wide = column == 1 || column == 6;
            if (failure.isEmpty() || !wide)
                QVERIFY2(whole(column), qPrintable(HistorySheet::columnTitles()[column]));
            else
                QVERIFY2(!whole(column), qPrintable(HistorySheet::columnTitles()[column]));
        }
    }

    void historyFilterAndExport_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("screens");
        const auto names = [](const char *list) {
            return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        QTest::newRow("nothing typed") << "" << names("Hall Kitchen Lobby");
        QTest::newRow("model, any case") << "PANEL b" << names("Kitchen");
        QTest::newRow("result") << "failed" << names("Kitchen");
        QTest::newRow("apk version") << "2.1.0" << names("Kitchen Lobby");
        QTest::newRow("serial number") << "r58m222" << names("Hall");
        QTest::newRow("no match") << "Atrium" << names("");
    }

    void historyFilterAndExport()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, screens);
        Rig rig;
        writeHistory();
        ContentView content(rig.model.get());
        content.show();
        content.openHistorySheet();
        HistorySheet *sheet = content.historySheet();
        QVERIFY(sheet);
        typeText(byAccessibleName<QLineEdit>(sheet, QStringLiteral("Filter history")), filter);
        QCOMPARE(shownScreens(sheet), screens);
        if (screens.isEmpty())
            QCOMPARE(byAccessibleName<QPlainTextEdit>(sheet, QStringLiteral("Log of the selected run"))->toPlainText(),
                     QString());

        // The rows shown, in their order, as CSV in the file the operator picks.
        QTest::mouseClick(byAccessibleName(sheet, QStringLiteral("Export CSV…")), Qt::LeftButton);
        auto *dialog = sheet->findChild<QFileDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY2(dialog->selectedFiles().value(0).endsWith(QStringLiteral("/tessary-history.csv")),
                 qPrintable(dialog->selectedFiles().value(0)));
        const QString path = TestEnvironment::freshFolder(QStringLiteral("export")) + QStringLiteral("/runs.csv");
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QList<History::Record> expected;
        for (const QString &screen : screens) {
            for (const QJsonObject &entry : historyEntries()) {
                if (entry.value(QStringLiteral("screen")).toString() == screen)
                    expected << History::Record::fromJson(entry);
            }
        }
        QCOMPARE(QString::fromUtf8(written.readAll()), History::toCsv(expected));
        // The sheet confirms where the file went.
        QVERIFY(showsNote(sheet, QStringLiteral("Saved to ") + QDir::toNativeSeparators(path)));
        sheet->reject();
    }

    void historyExportFailureIsShown()
    {
        Rig rig;
        writeHistory();
        ContentView content(rig.model.get());
        content.show();
        content.openHistorySheet();
        HistorySheet *sheet = content.historySheet();
        const QString path = TestEnvironment::freshFolder(QStringLiteral("export")) + QStringLiteral("/gone/runs.csv");
        QVERIFY(!sheet->exportCsv(path));
        QVERIFY(showsNote(sheet, QStringLiteral("Couldn't save ") + path));
        sheet->reject();
    }
};

QTEST_MAIN(TestSheets)
#include "tst_ui_sheets.moc"
