#include "enroll/enrollmentmessages.h"
#include "enroll/enrollmentpayload.h"
#include "history/history.h"
#include "ui/contentview.h"
#include "ui/enrollmentdialog.h"
#include "ui/mainwindow.h"
#include "ui/qrcodewidget.h"
#include "ui/screenlistpane.h"

#include "support/apkbuilder.h"
#include "support/apksigning.h"
#include "uirig.h"

#include <QComboBox>
#include <QCheckBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <filesystem>

using namespace UiRig;
using namespace ApkBuilder;

namespace {

const QString password = QStringLiteral("Window-S3cret-Pass");
const QString apkUrl = QStringLiteral("https://files.example.com/tessary.apk");

} // namespace

// The window's enrollment dialog over a local APK signed by apksigner: the code it shows
// decodes to the payload, the password shows nowhere else, it grows with the dialog, and
// what refuses or warns says so.
class TestEnrollmentDialog : public QObject
{
    Q_OBJECT

    QString m_folder;
    std::unique_ptr<ApkSigning> m_signing;
    QString m_signerSha256;

    bool makeApk(const QString &name, const XmlElement &manifest)
    {
        const QString unsignedName = name + QStringLiteral("-unsigned.apk");
        return ApkSigning::write(m_signing->path(unsignedName),
                                 zip({{QStringLiteral("AndroidManifest.xml"), binaryXml(manifest), true},
                                      {QStringLiteral("classes.dex"), QByteArray(4096, 'd'), true}}))
            && m_signing->sign(unsignedName, name + QStringLiteral(".apk"), QStringLiteral("key"),
                               {QStringLiteral("--min-sdk-version"), QStringLiteral("24")});
    }

    // The window with the APK chosen, and its dialog once the APK is read.
    EnrollmentDialog *openDialog(MainWindow &window, Rig &rig, const QString &apk)
    {
        if (!rig.model->chooseLocalApk(m_signing->path(apk + QStringLiteral(".apk"))))
            return nullptr;
        window.contentView()->screenListPane()->enrollButton()->click();
        EnrollmentDialog *dialog = window.contentView()->enrollmentDialog();
        if (!dialog)
            return nullptr;
        // A small file may be read before the dialog is even shown.
        QPointer<EnrollmentDialog> guarded(dialog);
        if (!QTest::qWaitFor([&] { return !guarded || guarded->apk().has_value(); }, 30000) || !guarded)
            return nullptr;
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::isolate();
        m_folder = TestEnvironment::freshFolder(QStringLiteral("apks"));
        m_signing = std::make_unique<ApkSigning>(m_folder);
        if (!m_signing->available())
            return;
        QVERIFY(m_signing->makeRsaKey(QStringLiteral("key"), QStringLiteral("/CN=Tessary Test")));
        const XmlElement owner = ownerManifest(QStringLiteral("com.tessary.app"));
        QVERIFY(makeApk(QStringLiteral("tessary"), owner));
        m_signerSha256 = m_signing->verdict(m_signing->path(QStringLiteral("tessary.apk"))).sha256;
        XmlElement withoutReceiver = owner;
        withoutReceiver.children[1].children.removeAt(0);
        QVERIFY(makeApk(QStringLiteral("no-receiver"), withoutReceiver));
        XmlElement withoutActivities = owner;
        withoutActivities.children[1].children.remove(1, 2);
        QVERIFY(makeApk(QStringLiteral("no-activities"), withoutActivities));
    }

    void codeOfALocalApk()
    {
        if (!m_signing->available())
            QSKIP(ApkSigning::skipReason);
        Rig rig;
        MainWindow window(rig.model.get());
        window.show();
        EnrollmentDialog *dialog = openDialog(window, rig, QStringLiteral("tessary"));
        QVERIFY(dialog);
        // Nothing to scan until the screens know where to download it.
        QVERIFY(!dialog->shown());
        QVERIFY(!dialog->saveButton()->isEnabled());
        dialog->downloadAddress()->setText(apkUrl);
        dialog->wifiName()->setText(QStringLiteral("Lobby"));
        dialog->wifiPassword()->setText(QStringLiteral("short"));
        QVERIFY(!dialog->shown());
        QVERIFY2(dialog->status()->text().contains(EnrollmentMessages::wpaPasswordLength()), qPrintable(dialog->status()->text()));
        dialog->wifiPassword()->setText(password);
        dialog->locale()->setText(QStringLiteral("de_DE"));
        dialog->timeZone()->setText(QStringLiteral("Europe/Berlin"));
        QVERIFY(dialog->shown());
        QCOMPARE(dialog->wifiPassword()->echoMode(), QLineEdit::Password);

        // The code drawn is the payload, with the password; what is shown beside it is not.
        const QJsonObject payload = dialog->shown()->payload.json();
        QCOMPARE(payload.value(EnrollmentPayload::checksumKey).toString(),
                 QString::fromLatin1(QByteArray::fromHex(m_signerSha256.toLatin1()).toBase64(QByteArray::Base64UrlEncoding)));
        QCOMPARE(payload.value(EnrollmentPayload::passwordKey).toString(), password);
        QCOMPARE(payload.value(EnrollmentPayload::componentKey).toString(), QStringLiteral("com.tessary.app/.AdminReceiver"));
        QVERIFY(dialog->code()->matrix());
        QCOMPARE(dialog->code()->matrix()->size(), QrMatrix::encode(dialog->shown()->payload.qrText())->size());
        QVERIFY(!dialog->contents()->toPlainText().contains(password));
        QVERIFY(dialog->contents()->toPlainText().contains(EnrollmentPayload::maskedPassword));
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            QVERIFY(!label->text().contains(password));

        // Larger with the dialog.
        const int before = dialog->code()->width();
        dialog->resize(dialog->width() + 300, dialog->height() + 300);
        QTest::qWait(50);
        QVERIFY2(dialog->code()->width() > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(dialog->code()->width())));

        // Saved for the owner only; zbar reads the payload back.
        const QString png = m_folder + QStringLiteral("/window.png");
        QVERIFY(dialog->savePng(png));
        QVERIFY(std::filesystem::status(png.toStdString()).permissions()
                == (std::filesystem::perms::owner_read | std::filesystem::perms::owner_write));
        if (!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
            QProcess zbar;
            zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
            QVERIFY(zbar.waitForFinished(60000));
            QCOMPARE(QJsonDocument::fromJson(zbar.readAllStandardOutput().trimmed()).object(), payload);
        }

        // Recorded once, without the password; the password not kept unless asked.
        dialog->accept();
        QFile history(SetupModel::historyFile());
        QVERIFY(history.open(QIODevice::ReadOnly));
        const QByteArray lines = history.readAll();
        QVERIFY(!lines.contains(password.toUtf8()));
        const QList<History::Record> entries = History::read(SetupModel::historyFile());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().kind, QStringLiteral("enrollmentQr"));
        QCOMPARE(entries.first().wifiSsid, QStringLiteral("Lobby"));
        QVERIFY(!entries.first().isRun());
        QTest::qWait(20);
        QVERIFY(rig.secrets->secrets.isEmpty());
        const QSettings stored(QStringLiteral("Tessary"), QStringLiteral("TessarySetup"));
        for (const QString &key : stored.allKeys())
            QVERIFY2(!stored.value(key).toString().contains(password), qPrintable(key));
    }

    // Asked to remember it, the password goes to the secret store and comes back next time.
    void rememberedPassword()
    {
        if (!m_signing->available())
            QSKIP(ApkSigning::skipReason);
        Rig rig;
        MainWindow window(rig.model.get());
        window.show();
        EnrollmentDialog *dialog = openDialog(window, rig, QStringLiteral("tessary"));
        QVERIFY(dialog);
        dialog->wifiName()->setText(QStringLiteral("Office"));
        dialog->wifiPassword()->setText(password);
        dialog->rememberPassword()->setChecked(true);
        dialog->reject();
        QTRY_COMPARE(rig.secrets->secrets.value(QStringLiteral("wifi-password:Office")), password);
        QTRY_VERIFY(!window.contentView()->enrollmentDialog());

        EnrollmentDialog *again = openDialog(window, rig, QStringLiteral("tessary"));
        QVERIFY(again);
        QCOMPARE(again->wifiName()->text(), QStringLiteral("Office"));
        QTRY_COMPARE(again->wifiPassword()->text(), password);
        again->rememberPassword()->setChecked(false);
        again->reject();
        QTRY_VERIFY(!rig.secrets->secrets.contains(QStringLiteral("wifi-password:Office")));
    }

    void refusalAndWarning()
    {
        if (!m_signing->available())
            QSKIP(ApkSigning::skipReason);
        Rig rig;
        MainWindow window(rig.model.get());
        window.show();
        EnrollmentDialog *dialog = openDialog(window, rig, QStringLiteral("no-receiver"));
        QVERIFY(dialog);
        dialog->downloadAddress()->setText(apkUrl);
        QVERIFY(!dialog->shown());
        QVERIFY(!dialog->printButton()->isEnabled());
        QVERIFY2(dialog->status()->text().contains(EnrollmentMessages::noAdminReceiver()), qPrintable(dialog->status()->text()));
        dialog->reject();
        QTRY_VERIFY(!window.contentView()->enrollmentDialog());

        EnrollmentDialog *warned = openDialog(window, rig, QStringLiteral("no-activities"));
        QVERIFY(warned);
        warned->downloadAddress()->setText(apkUrl);
        QVERIFY(warned->shown());
        QVERIFY(visibleWithText(warned, EnrollmentMessages::noProvisioningActivities()));
        warned->reject();
    }

    // Ctrl+E opens it from anywhere in the window.
    void shortcut()
    {
        Rig rig;
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(window.contentView()->enrollmentDialog());
        window.contentView()->enrollmentDialog()->reject();
    }
};

QTEST_MAIN(TestEnrollmentDialog)
#include "tst_ui_enrollment.moc"
