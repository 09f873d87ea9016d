// The preferences dialog: the adb in use and what it can do, choosing another one (only a
// real adb is taken) and the number of screens set up at once; and the Halvex server address
// as both the preferences and the main window edit it: checked before it is taken, its
// password masked and kept in the secret store.

#include "uirig.h"

#include "apk/apksigner.h"
#include "server/serveraddress.h"
#include "server/signerpins.h"
#include "settings/preferences.h"
#include "support/httpstub.h"
#include "support/testenvironment.h"
#include "ui/contentview.h"
#include "ui/mainwindow.h"
#include "ui/preferencesdialog.h"
#include "ui/serveraddresseditor.h"

#include <QCoro/QCoroTask>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QPushButton>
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

const QString versionPath = QStringLiteral("/api/app/version?platform=android");
const QByteArray publishedAnswer = R"({"versionName": "2.4.1", "url": "/tessary.apk"})";
const QString secret = QStringLiteral("S3cretPw");

QString storedServer()
{
    return QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).value(Preferences::serverURLKey).toString();
}

// Where the operator edits the server address: the main window's row or the preferences.
std::unique_ptr<QWidget> serverPlace(const QString &place, SetupModel *model)
{
    std::unique_ptr<QWidget> host;
    if (place == QLatin1String("main window"))
        host = std::make_unique<ContentView>(model);
    else
        host = std::make_unique<PreferencesDialog>(model);
    host->show();
    return host;
}

// The main window checks when the operator presses Return (or leaves the field), the
// preferences also with "Check".
void submit(ServerAddressEditor *editor)
{
    if (auto *check = byAccessibleName<QPushButton>(editor, QStringLiteral("Check the Halvex server")))
        QTest::mouseClick(check, Qt::LeftButton);
    else
        QTest::keyClick(editor->addressField(), Qt::Key_Return);
}

void replaceAddress(ServerAddressEditor *editor, const QString &address)
{
    QLineEdit *field = editor->addressField();
    field->setFocus();
    field->selectAll();
    // Pasted whole, as an address with its password usually arrives.
    QGuiApplication::clipboard()->setText(address);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Every text a widget under `root` shows or tells assistive technology.
QStringList shownTexts(const QWidget *root)
{
    QList<const QWidget *> widgets{root};
    for (const QWidget *child : root->findChildren<QWidget *>())
        widgets << child;
    QStringList texts;
    for (const QWidget *widget : std::as_const(widgets)) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription()
              << widget->windowTitle() << widget->statusTip() << widget->whatsThis();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        if (const auto *field = qobject_cast<const QLineEdit *>(widget))
            texts << field->displayText() << field->placeholderText();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
    }
    return texts;
}

// What the program logs meanwhile (qDebug and the like, the secret store's category too).
struct LogCapture
{
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("tessary.*=true"));
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { lines << text; });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
    }
};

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
        QCOMPARE(dialog.adbPathLabel()->text(), rig.model->adbChoice()->path().value());
        QTRY_COMPARE(dialog.adbAbilitiesLabel()->text(),
                     QStringLiteral("Version 35.0.2 · pairs over Wi-Fi · finds screens itself"));
        // The server field shows the built-in address as a greyed example only.
        QCOMPARE(dialog.serverEditor()->addressField()->placeholderText(), SetupModel::defaultServerURL());
        dialog.parallelRuns()->setValue(5);
        QCOMPARE(rig.model->runQueue()->maxParallelRuns(), 5);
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
        const QString before = rig.model->adbChoice()->path().value();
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
        QCOMPARE(rig.model->adbChoice()->path(), std::optional(before));
        QCOMPARE(rig.model->preferences().adbPath(), std::nullopt);
    }

    void places_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("main window") << QStringLiteral("main window");
        QTest::newRow("preferences") << QStringLiteral("preferences");
    }

    // A mistyped address never replaces the one that works: not in the window, not in the
    // settings file, until the operator insists.
    void failedCheckKeepsTheServerInUse_data() { places_data(); }
    void failedCheckKeepsTheServerInUse()
    {
        QFETCH(QString, place);
        Rig rig(adbRules());
        HttpStub stub;
        stub.setJson(versionPath, publishedAnswer);
        const QString working = stub.baseUrl().toString();
        rig.model->setServerURL(working);
        const std::unique_ptr<QWidget> host = serverPlace(place, rig.model.get());
        auto *editor = host->findChild<ServerAddressEditor *>();

        const QString refused = QStringLiteral("http://127.0.0.1:1");
        replaceAddress(editor, refused);
        submit(editor);
        QPushButton *useAnyway = editor->useAnywayButton();
        QTRY_VERIFY(useAnyway->isVisibleTo(host.get()));
        const QString answer = editor->answerLabel()->text();
        QVERIFY2(answer.startsWith(ServerAddressEditor::notAnsweredText(QStringLiteral("127.0.0.1:1"), {})), qPrintable(answer));
        QVERIFY2(answer.endsWith(ServerAddressEditor::stillUsingText(PublishedApkFetcher::serverName(working))), qPrintable(answer));
        QCOMPARE(rig.model->serverURL(), working);
        QCOMPARE(storedServer(), working);

        useAnyway->click();
        QCOMPARE(rig.model->serverURL(), refused);
        QCOMPARE(storedServer(), refused);
        QVERIFY(!useAnyway->isVisibleTo(host.get()));
        QVERIFY(!editor->answerLabel()->isVisibleTo(host.get()));
    }

    // An address that answers is taken and stored at once; its password goes to the secret
    // store, and no widget, the settings file or the log shows it.
    void answeringServerIsStoredWithoutItsPassword_data() { places_data(); }
    void answeringServerIsStoredWithoutItsPassword()
    {
        QFETCH(QString, place);
        const LogCapture log;
        Rig rig(adbRules());
        HttpStub stub;
        stub.setJson(versionPath, publishedAnswer);
        const QString bare = QStringLiteral("http://operator@127.0.0.1:%1").arg(stub.baseUrl().port());
        const QString address = ServerAddress::withPassword(bare, secret);
        const std::unique_ptr<QWidget> host = serverPlace(place, rig.model.get());
        auto *editor = host->findChild<ServerAddressEditor *>();

        replaceAddress(editor, address);
        // Taken apart as it arrives: the password only ever in the masked field.
        QCOMPARE(editor->addressField()->text(), bare);
        QVERIFY(editor->passwordField()->isVisibleTo(host.get()));
        QCOMPARE(editor->passwordField()->echoMode(), QLineEdit::Password);
        submit(editor);
        QTRY_COMPARE(editor->answerLabel()->text(), QStringLiteral("Published version: 2.4.1"));

        QCOMPARE(rig.model->serverURL(), address);
        QCOMPARE(storedServer(), bare);
        QTRY_COMPARE(rig.secrets->secrets, (QHash<QString, QString>{{bare, secret}}));
        QVERIFY(!editor->sessionNote()->isVisibleTo(host.get()));
        for (const QString &text : shownTexts(host.get()))
            QVERIFY2(!text.contains(secret), qPrintable(text));
        QFile settings(QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).fileName());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains(secret.toUtf8()));
        for (const QString &line : std::as_const(LogCapture::lines))
            QVERIFY2(!line.contains(secret), qPrintable(line));

        // The operator takes the password away: the store forgets it.
        editor->passwordField()->setFocus();
        editor->passwordField()->selectAll();
        QTest::keyClick(editor->passwordField(), Qt::Key_Backspace);
        QTest::keyClick(editor->passwordField(), Qt::Key_Return);
        QTRY_COMPARE(rig.model->serverURL(), bare);
        QTRY_VERIFY(rig.secrets->secrets.isEmpty());
    }

    // A settings file from before keeps the password in the address: it moves to the secret
    // store, or where there is none stays for this session, and the file holds it no longer.
    void oldSettingsFileWithPassword_data()
    {
        QTest::addColumn<bool>("secretStore");
        QTest::newRow("secret store") << true;
        QTest::newRow("no secret store") << false;
    }
    void oldSettingsFileWithPassword()
    {
        QFETCH(bool, secretStore);
        const QString bare = QStringLiteral("http://operator@127.0.0.1:8080");
        const QString address = ServerAddress::withPassword(bare, secret);
        Rig rig(adbRules());
        QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).setValue(Preferences::serverURLKey, address);
        rig.secrets->available = secretStore;
        rig.makeModel();
        {
            ContentView content(rig.model.get());
            content.show();
            auto *editor = content.findChild<ServerAddressEditor *>();
            QTRY_COMPARE(storedServer(), bare);
            QCOMPARE(rig.secrets->secrets.value(bare), secretStore ? secret : QString());
            QCOMPARE(rig.model->serverURL(), address);
            QCOMPARE(editor->addressField()->text(), bare);
            QTRY_COMPARE(editor->sessionNote()->isVisibleTo(&content), !secretStore);
            QCOMPARE(editor->sessionNote()->text(), ServerAddressEditor::sessionOnlyText());
            for (const QString &text : shownTexts(&content))
                QVERIFY2(!text.contains(secret), qPrintable(text));
        }

        // The next start reads it from the store; without one it is gone with the session.
        rig.makeModel();
        QCoro::waitFor(rig.model->serverSetting()->passwordRead());
        QCOMPARE(rig.model->serverURL(), secretStore ? address : bare);
    }

    // The signer trusted per server: shown whole, with when and where it was first seen; the
    // key a published build was refused for can be trusted, and a pin forgotten.
    void trustedSigners()
    {
        Rig rig;
        SignerPins *pins = rig.model->signerPins();
        const QString server = QStringLiteral("https://halvex.test");
        const QString trusted = QStringLiteral("3fa2") + QString(58, QLatin1Char('0')) + QStringLiteral("9c");
        const QString other = QStringLiteral("770b") + QString(60, QLatin1Char('1'));
        PreferencesDialog dialog(rig.model.get());
        dialog.show();
        const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
        QVERIFY(shownTexts(dialog.signersBox()).join(QLatin1Char('\n')).contains(QStringLiteral("None yet.")));

        SignerPin pin;
        pin.server = server;
        pin.sha256 = trusted;
        pin.subject = QStringLiteral("CN=Tessary Release");
        pin.since = QDateTime::currentDateTimeUtc();
        pin.from = server + QStringLiteral("/files/Tessary-2.3.1.apk");
        pin.version = QStringLiteral("2.3.1 (231)");
        QVERIFY(pins->trustFirst(pin));
        settle();
        auto *shown = byAccessibleName<QLabel>(dialog.signersBox(), QStringLiteral("Trusted signer of ") + server);
        QVERIFY(shown && shown->isVisibleTo(&dialog));
        // Whole, in two lines, so that 95 characters never widen the dialog.
        QCOMPARE(shown->text().remove(QLatin1Char('\n')), ApkSigner::fingerprint(trusted));
        const QString texts = shownTexts(dialog.signersBox()).join(QLatin1Char('\n'));
        QVERIFY2(texts.contains(QStringLiteral("CN=Tessary Release")), qPrintable(texts));
        QVERIFY2(texts.contains(QStringLiteral("First seen at https://halvex.test/files/Tessary-2.3.1.apk (version 2.3.1 (231)).")),
                 qPrintable(texts));
        QVERIFY(!byAccessibleName<QPushButton>(dialog.signersBox(), QStringLiteral("Trust the new key for ") + server));

        pins->noteRefused(server, {other, QStringLiteral("CN=Someone Else"), QDateTime::currentDateTimeUtc(),
                                   server + QStringLiteral("/files/Tessary-2.4.0.apk"), QStringLiteral("2.4.0 (240)")});
        settle();
        auto *refused = byAccessibleName<QLabel>(dialog.signersBox(), QStringLiteral("Refused signer of ") + server);
        QVERIFY(refused);
        QVERIFY(refused->text().remove(QLatin1Char('\n')).startsWith(ApkSigner::fingerprint(other)));
        auto *accept = byAccessibleName<QPushButton>(dialog.signersBox(), QStringLiteral("Trust the new key for ") + server);
        QVERIFY(accept);
        QTest::mouseClick(accept, Qt::LeftButton);
        settle();
        QCOMPARE(pins->find(server)->sha256, other);
        QCOMPARE(pins->find(server)->origin, SignerPin::Origin::accepted);
        QVERIFY(!byAccessibleName<QPushButton>(dialog.signersBox(), QStringLiteral("Trust the new key for ") + server));

        auto *forget = byAccessibleName<QPushButton>(dialog.signersBox(), QStringLiteral("Forget the signer of ") + server);
        QVERIFY(forget);
        QTest::mouseClick(forget, Qt::LeftButton);
        settle();
        QCOMPARE(pins->find(server), std::nullopt);
        QVERIFY(shownTexts(dialog.signersBox()).join(QLatin1Char('\n')).contains(QStringLiteral("None yet.")));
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
