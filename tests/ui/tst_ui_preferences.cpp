// The preferences dialog: the adb in use and what it can do, choosing another one (only a
// real adb is taken), the Halvex server check and the number of screens set up at once.

#include "uirig.h"

#include "setup/preferences.h"
#include "support/httpstub.h"
#include "support/testenvironment.h"
#include "ui/mainwindow.h"
#include "ui/preferencesdialog.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace UiRig;

namespace {

const QString versionAnswer = QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 35.0.2-12147458\n"
                                             "Installed as /opt/platform-tools/adb\n");

QJsonArray adbRules()
{
    QJsonArray rules = listingRules({}, {});
    rules << rule({QStringLiteral("version")}, versionAnswer);
    rules << rule({QStringLiteral("mdns"), QStringLiteral("check")},
                  QStringLiteral("mdns daemon version [Openscreen discovery 0.0.0]\n"));
    return rules;
}

// A file in a fresh folder, with the run bit when asked.
QString writeFile(const QString &name, const QByteArray &content, bool executable)
{
    const QString path = TestEnvironment::freshFolder(QStringLiteral("adb-choice")) + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void showsTheAdbAndWhatItCanDo()
    {
        Rig rig(adbRules());
        PreferencesDialog dialog(rig.model.get());
        QCOMPARE(dialog.adbPathLabel()->text(), rig.model->adbPath().value());
        QTRY_COMPARE(dialog.adbAbilitiesLabel()->text(),
                     QStringLiteral("Version 35.0.2 · pairs over Wi-Fi · finds screens itself"));
        // The server field shows the built-in address as a greyed example only.
        QCOMPARE(dialog.serverField()->placeholderText(), SetupModel::defaultServerURL());
        dialog.parallelRuns()->setValue(5);
        QCOMPARE(rig.model->maxParallelRuns(), 5);
    }

    // adb's abilities arrive after the dialog is up; on a narrow dialog they wrap, and the
    // dialog grows so that no line is cut.
    void textsArrivingLaterAreWhole()
    {
        Rig rig(adbRules());
        PreferencesDialog dialog(rig.model.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(dialog.minimumSizeHint().width(), dialog.minimumSizeHint().height());
        QSignalSpy described(&dialog, &PreferencesDialog::adbDescribed);
        QVERIFY(described.wait(10000));
        QCoreApplication::processEvents();
        QLabel *abilities = dialog.adbAbilitiesLabel();
        QVERIFY(abilities->heightForWidth(abilities->width()) > abilities->fontMetrics().height());
        QVERIFY2(abilities->height() >= abilities->heightForWidth(abilities->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(abilities->height()).arg(abilities->heightForWidth(abilities->width()))));
    }

    // Only an executable that answers as adb does is taken; anything else is refused with
    // the reason and changes nothing.
    void chooseAdbChecksTheChoice_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("refusal"); // a part of it; empty: taken
        QTest::newRow("text file with the run bit") << QByteArray("#!/bin/sh\necho hello\n") << true
                                                    << QStringLiteral("is not an adb: asked for its version, it answered \"hello\"");
        QTest::newRow("text without an interpreter") << QByteArray("just some notes\n") << true
                                                     << QStringLiteral("is not an adb");
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\necho hello\n") << false
                                        << QStringLiteral("is not an executable file");
        QTest::newRow("the fake adb") << QByteArray() << true << QString();
    }
    void chooseAdbChecksTheChoice()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(QString, refusal);
        Rig rig(adbRules());
        const QString before = rig.model->adbPath().value();
        PreferencesDialog dialog(rig.model.get());
        const QString path = content.isEmpty() ? before : writeFile(QStringLiteral("adb"), content, executable);
        QVERIFY(!path.isEmpty());
        QCoro::waitFor(dialog.chooseAdb(path));
        if (refusal.isEmpty()) {
            QVERIFY(dialog.adbRefusalLabel()->isHidden());
            QCOMPARE(rig.model->preferences().adbPath(), std::optional(path));
            // Back to the one found: the choice is forgotten.
            auto *useFound = byAccessibleName(&dialog, QStringLiteral("Use the one found automatically"));
            QVERIFY(useFound->isEnabled());
            useFound->click();
            QCOMPARE(rig.model->preferences().adbPath(), std::nullopt);
            QVERIFY(!useFound->isEnabled());
            return;
        }
        QVERIFY(!dialog.adbRefusalLabel()->isHidden());
        QVERIFY2(dialog.adbRefusalLabel()->text().contains(refusal), qPrintable(dialog.adbRefusalLabel()->text()));
        QCOMPARE(rig.model->adbPath(), std::optional(before));
        QCOMPARE(rig.model->preferences().adbPath(), std::nullopt);
    }

    void serverCheck_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("published version") << QByteArray(R"({"versionName": "2.4.1"})") << 200
                                           << QStringLiteral("Published version: 2.4.1");
        QTest::newRow("server error") << QByteArray("{}") << 500 << QStringLiteral("The server did not answer: ");
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << QStringLiteral("The server's answer is not usable: ");
    }
    void serverCheck()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        Rig rig(adbRules());
        HttpStub stub;
        stub.setJson(QStringLiteral("/api/app/version?platform=android"), answer, status);
        rig.model->useServerURLWithoutStoring(stub.baseUrl().toString());
        PreferencesDialog dialog(rig.model.get());
        QCoro::waitFor(dialog.checkServer());
        QVERIFY2(dialog.serverAnswerLabel()->text().startsWith(shown), qPrintable(dialog.serverAnswerLabel()->text()));
    }

    void reachableWithCtrlComma()
    {
        Rig rig(adbRules());
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY(window.preferencesDialog());
        window.preferencesDialog()->reject();
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_ui_preferences.moc"
