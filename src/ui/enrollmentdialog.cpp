#include "ui/enrollmentdialog.h"

#include "adb/adbcommands.h"
#include "async/cancellation.h"
#include "enroll/enrollmentmessages.h"
#include "enroll/enrollmentrecord.h"
#include "history/history.h"
#include "qr/qrpng.h"
#include "setup/setupmodel.h"
#include "ui/qrcodewidget.h"
#include "ui/qrimage.h"
#include "ui/textstyles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace TextStyles;

namespace {

// The operator's last choices (never the password, which only the secret store keeps).
QSettings settings() { return QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")); }
const QString ssidKey = QStringLiteral("enrollment/wifiName");
const QString securityKey = QStringLiteral("enrollment/wifiSecurity");
const QString hiddenKey = QStringLiteral("enrollment/wifiHidden");
const QString rememberKey = QStringLiteral("enrollment/rememberPassword");
const QString addressKey = QStringLiteral("enrollment/downloadAddress");

QString secretKey(const QString &ssid) { return QStringLiteral("wifi-password:") + ssid; }

} // namespace

QString EnrollmentDialog::title() { return tr("Enroll new screens with a QR code"); }

QString EnrollmentDialog::stepsText()
{
    return tr("On each screen:\n"
              "1. Factory reset it (or take it new out of the box).\n"
              "2. On the first welcome screen, tap the same spot six times: a QR reader opens (on Android 8 and "
              "older it first asks for Wi-Fi to download one).\n"
              "3. Scan this code.\n"
              "4. Wait: it joins the Wi-Fi, downloads Tessary, makes it device owner and then shows the kiosk.");
}

EnrollmentDialog::EnrollmentDialog(SetupModel *model, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_cancel(std::make_unique<Cancellation>())
    , m_source(new QLabel(this))
    , m_address(new QLineEdit(this))
    , m_addressLabel(new QLabel(tr("Download address:"), this))
    , m_wifiName(new QLineEdit(this))
    , m_security(new QComboBox(this))
    , m_password(new QLineEdit(this))
    , m_hidden(new QCheckBox(tr("Hidden network"), this))
    , m_remember(new QCheckBox(tr("Remember the password in the desktop's secret store"), this))
    , m_locale(new QLineEdit(this))
    , m_timeZone(new QLineEdit(this))
    , m_systemApps(new QCheckBox(tr("Leave the screens' system apps enabled"), this))
    , m_code(new QrCodeWidget(this))
    , m_status(new QLabel(this))
    , m_warnings(new QLabel(this))
    , m_contents(new QPlainTextEdit(this))
    , m_print(new QPushButton(tr("Print…"), this))
    , m_save(new QPushButton(tr("Save as PNG…"), this))
{
    setWindowTitle(title());
    setSizeGripEnabled(true);
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(22, 22, 22, 22);
    columns->setSpacing(22);

    // Left: what goes into the code.
    auto *left = new QVBoxLayout;
    left->setSpacing(10);
    left->addWidget(plainLabel(title(), Style::title3, this, true));
    m_source->setWordWrap(true);
    m_source->setTextFormat(Qt::PlainText);
    apply(m_source, Style::callout);
    left->addWidget(m_source);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_address->setPlaceholderText(QStringLiteral("https://files.example.com/tessary.apk"));
    m_address->setAccessibleName(tr("Address the screens download the APK from"));
    form->addRow(m_addressLabel, m_address);
    m_wifiName->setAccessibleName(tr("Wi-Fi name"));
    m_wifiName->setPlaceholderText(tr("none: the screen joins a network itself"));
    form->addRow(tr("Wi-Fi name:"), m_wifiName);
    m_security->addItem(tr("WPA/WPA2/WPA3 Personal"), int(WifiSecurity::wpa));
    m_security->addItem(tr("WEP"), int(WifiSecurity::wep));
    m_security->addItem(tr("Open (no password)"), int(WifiSecurity::none));
    m_security->addItem(tr("EAP (Enterprise)"), int(WifiSecurity::eap));
    m_security->setAccessibleName(tr("Wi-Fi security"));
    form->addRow(tr("Security:"), m_security);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAccessibleName(tr("Wi-Fi password"));
    form->addRow(tr("Password:"), m_password);
    form->addRow(QString(), m_hidden);
    form->addRow(QString(), m_remember);
    m_locale->setAccessibleName(tr("Language of the screens"));
    m_locale->setPlaceholderText(QStringLiteral("en_US"));
    form->addRow(tr("Language:"), m_locale);
    m_timeZone->setAccessibleName(tr("Time zone of the screens"));
    m_timeZone->setPlaceholderText(QStringLiteral("Europe/Berlin"));
    form->addRow(tr("Time zone:"), m_timeZone);
    form->addRow(QString(), m_systemApps);
    left->addLayout(form);
    m_warnings->setWordWrap(true);
    m_warnings->setTextFormat(Qt::PlainText);
    apply(m_warnings, Style::callout);
    Colors::setForeground(m_warnings, Colors::orange(palette()));
    m_warnings->hide();
    left->addWidget(m_warnings);
    left->addWidget(plainLabel(tr("What the code holds (password masked)"), Style::headline, this));
    m_contents->setReadOnly(true);
    m_contents->setAccessibleName(tr("What the code holds"));
    m_contents->setFont(monospace(Style::caption));
    m_contents->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    left->addWidget(m_contents, 1);
    columns->addLayout(left, 2);

    // Right: the code, as large as the dialog allows, and what to do with it.
    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    m_code->setScalable(true);
    m_code->setAccessibleName(tr("Enrollment QR code"));
    right->addWidget(m_code, 1);
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    apply(m_status, Style::callout);
    // The texts keep their room; the code takes the rest.
    m_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    right->addWidget(m_status);
    auto *steps = plainLabel(stepsText(), Style::body, this);
    steps->setWordWrap(true);
    steps->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    right->addWidget(steps);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_print, m_save}) {
        button->setAccessibleName(button->text());
        button->setAutoDefault(false);
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *close = new QPushButton(tr("Close"), this);
    close->setAccessibleName(close->text());
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    right->addLayout(buttons);
    columns->addLayout(right, 3);
    connect(m_print, &QPushButton::clicked, this, &EnrollmentDialog::print);
    connect(m_save, &QPushButton::clicked, this, &EnrollmentDialog::chooseSaveFile);

    // The operator's last choices; the desk's locale and time zone.
    QSettings stored = settings();
    m_wifiName->setText(stored.value(ssidKey).toString());
    const int security = m_security->findData(stored.value(securityKey, int(WifiSecurity::wpa)).toInt());
    m_security->setCurrentIndex(std::max(0, security));
    m_hidden->setChecked(stored.value(hiddenKey, false).toBool());
    m_remember->setChecked(stored.value(rememberKey, false).toBool());
    m_address->setText(stored.value(addressKey).toString());
    m_locale->setText(EnrollmentOptions::deskLocale());
    m_timeZone->setText(EnrollmentOptions::deskTimeZone());

    const bool local = m_model->apkSource() == ApkSource::localFile && m_model->localApk();
    m_address->setVisible(local);
    m_addressLabel->setVisible(local);
    m_source->setText(local ? tr("App: the local APK %1, which the screens download from the address below.")
                                  .arg(QDir::toNativeSeparators(*m_model->localApk()))
                            : tr("App: the build %1 publishes, downloaded and checked now.")
                                  .arg(m_model->serverSetting()->shownAddress()));

    for (QLineEdit *field : {m_address, m_wifiName, m_password, m_locale, m_timeZone})
        connect(field, &QLineEdit::textChanged, this, &EnrollmentDialog::update);
    for (QCheckBox *box : {m_hidden, m_systemApps})
        connect(box, &QCheckBox::toggled, this, &EnrollmentDialog::update);
    connect(m_security, &QComboBox::currentIndexChanged, this, &EnrollmentDialog::update);
    if (!m_wifiName->text().isEmpty() && m_remember->isChecked())
        loadRememberedPassword(m_wifiName->text());

    resize(1000, 680);
    m_status->setText(tr("Reading the APK…"));
    update();
    readApk();
}

EnrollmentDialog::~EnrollmentDialog() { m_cancel->cancel(); }

void EnrollmentDialog::readApk()
{
    const bool local = m_model->apkSource() == ApkSource::localFile && m_model->localApk();
    QCoro::Task<EnrollmentApk> reading = local
        ? EnrollmentApk::local(*m_model->localApk(), QString())
        : EnrollmentApk::published(m_model->apkFetcher(), m_model->serverURL(), m_cancel.get());
    // A dialog that has closed by then hears nothing.
    QCoro::connect(std::move(reading), this, [this](EnrollmentApk apk) {
        m_apk = std::move(apk);
        update();
        Q_EMIT apkRead();
    });
}

std::optional<EnrollmentOptions> EnrollmentDialog::options(QString *problem) const
{
    EnrollmentOptions options;
    if (!m_wifiName->text().isEmpty()) {
        WifiNetwork wifi;
        wifi.ssid = m_wifiName->text();
        wifi.security = WifiSecurity(m_security->currentData().toInt());
        wifi.password = wifi.security == WifiSecurity::none ? QString() : m_password->text();
        wifi.hidden = m_hidden->isChecked();
        if (const std::optional<QString> wrong = wifi.problem()) {
            *problem = tr("Wi-Fi: %1").arg(*wrong);
            return std::nullopt;
        }
        options.wifi = wifi;
    }
    options.locale = m_locale->text().trimmed();
    if (const std::optional<QString> wrong = EnrollmentOptions::localeProblem(options.locale)) {
        *problem = tr("Language: %1").arg(*wrong);
        return std::nullopt;
    }
    options.timeZone = m_timeZone->text().trimmed();
    if (const std::optional<QString> wrong = EnrollmentOptions::timeZoneProblem(options.timeZone)) {
        *problem = tr("Time zone: %1").arg(*wrong);
        return std::nullopt;
    }
    options.leaveSystemAppsEnabled = m_systemApps->isChecked();
    return options;
}

void EnrollmentDialog::update()
{
    m_password->setEnabled(WifiSecurity(m_security->currentData().toInt()) != WifiSecurity::none);
    m_qr.reset();
    QStringList warnings;
    QString problem;
    const std::optional<EnrollmentOptions> chosen = options(&problem);
    if (!m_apk) {
        problem = tr("Reading the APK…");
    } else if (!m_apk->ok()) {
        problem = m_apk->error;
    } else if (chosen) {
        const QString location = m_apk->fromServer ? m_apk->location : m_address->text().trimmed();
        if (location.isEmpty()) {
            problem = tr("Type the address the screens download the APK from.");
        } else {
            EnrollmentQr qr = EnrollmentQr::prepare(m_apk->info, location, *chosen, AdbCommands::adminComponent);
            warnings = m_apk->warnings;
            for (const EnrollmentCheck::Note &note : std::as_const(qr.check.warnings))
                warnings << note.message;
            QStringList refusals;
            for (const EnrollmentCheck::Note &note : std::as_const(qr.check.refusals))
                refusals << note.message;
            problem = refusals.join(QLatin1Char('\n'));
            if (!qr.check.refused() && !QrMatrix::encode(qr.payload.qrText()))
                problem = EnrollmentMessages::tooLargeForQr;
            if (problem.isEmpty())
                m_qr = std::move(qr);
        }
    }
    if (m_qr) {
        m_code->setText(m_qr->payload.qrText());
        m_code->setDimmed(false);
        const ApkSigner *signer = m_apk->info.currentSigner();
        // The fingerprint may break after any pair: a zero-width space after each colon.
        const QString fingerprint = signer ? ApkSigner::fingerprint(signer->certificateSha256) : QString();
        m_status->setText(tr("%1 %2, signer %3")
                              .arg(m_apk->info.packageName, m_apk->info.versionName,
                                   QString(fingerprint).replace(QLatin1Char(':'), QStringLiteral(":\u200B"))));
        Colors::setForeground(m_status, palette().color(QPalette::WindowText));
        m_contents->setPlainText(m_qr->payload.maskedText());
    } else {
        // Nothing to scan: no code at all rather than one that would not work.
        m_code->setText(QString());
        m_code->setDimmed(true);
        m_status->setText(problem);
        Colors::setForeground(m_status, m_apk ? Colors::red(palette()) : palette().color(QPalette::WindowText));
        m_contents->clear();
    }
    m_warnings->setText(warnings.join(QLatin1Char('\n')));
    m_warnings->setVisible(!warnings.isEmpty());
    m_print->setEnabled(m_qr.has_value());
    m_save->setEnabled(m_qr.has_value());
}

void EnrollmentDialog::record()
{
    if (!m_qr || !m_apk || m_recorded == m_qr->payload.qrText())
        return;
    m_recorded = m_qr->payload.qrText();
    History::append(SetupModel::historyFile(),
                    EnrollmentRecord::make(*m_qr, m_apk->info, {m_apk->sha256, m_apk->fromServer, m_apk->server},
                                           QDateTime::currentDateTime()));
}

bool EnrollmentDialog::savePng(const QString &filePath)
{
    if (!m_qr)
        return false;
    const std::optional<QrMatrix> matrix = QrMatrix::encode(m_qr->payload.qrText());
    QString error;
    if (!matrix || !QrPng::savePrivately(*matrix, filePath, &error)) {
        m_status->setText(tr("Couldn't save %1: %2").arg(QDir::toNativeSeparators(filePath), error));
        Colors::setForeground(m_status, Colors::red(palette()));
        return false;
    }
    record();
    m_status->setText(tr("Saved to %1, readable by you only: it holds the Wi-Fi password.").arg(QDir::toNativeSeparators(filePath)));
    return true;
}

void EnrollmentDialog::chooseSaveFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    auto *dialog = new QFileDialog(this, tr("Save the enrollment QR code"), folder + QStringLiteral("/tessary-enrollment.png"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(tr("PNG images (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { savePng(path); });
    dialog->open();
}

void EnrollmentDialog::print()
{
    if (!m_qr)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted || !m_qr)
        return;
    const std::optional<QrMatrix> matrix = QrMatrix::encode(m_qr->payload.qrText());
    if (!matrix)
        return;
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    // The code across two thirds of the width, the steps under it.
    const int side = std::min(area.width() * 2 / 3, area.height() / 2);
    const QImage image = QrImage::render(*matrix, 1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect((area.width() - side) / 2, 0, side, side), image);
    QFont text = painter.font();
    text.setPointSizeF(11);
    painter.setFont(text);
    painter.drawText(QRect(0, side + area.height() / 40, area.width(), area.height() - side), Qt::TextWordWrap,
                     title() + QStringLiteral("\n\n") + stepsText() + QStringLiteral("\n\n") + m_status->text());
    painter.end();
    record();
}

void EnrollmentDialog::loadRememberedPassword(const QString &ssid)
{
    std::shared_ptr<SecretStore> secrets = m_model->secrets();
    if (!secrets)
        return;
    // A dialog that has closed by then hears nothing; the store lives until the answer.
    QCoro::Task<SecretStore::Reading> reading = secrets->read(secretKey(ssid));
    QCoro::connect(std::move(reading), this, [this, ssid, secrets](const SecretStore::Reading &read) {
        if (read.answer == SecretStore::Answer::done && m_password->text().isEmpty() && m_wifiName->text() == ssid)
            m_password->setText(read.secret);
    });
}

void EnrollmentDialog::keepChoices()
{
    QSettings stored = settings();
    stored.setValue(ssidKey, m_wifiName->text());
    stored.setValue(securityKey, m_security->currentData().toInt());
    stored.setValue(hiddenKey, m_hidden->isChecked());
    stored.setValue(rememberKey, m_remember->isChecked());
    if (m_address->isVisible() || !m_address->text().isEmpty())
        stored.setValue(addressKey, m_address->text().trimmed());
    std::shared_ptr<SecretStore> secrets = m_model->secrets();
    if (!secrets || m_wifiName->text().isEmpty())
        return;
    // Written or forgotten as the box says; the store answers later, whatever becomes of this dialog.
    const QString key = secretKey(m_wifiName->text());
    if (m_remember->isChecked() && !m_password->text().isEmpty())
        secrets->write(key, m_password->text());
    else if (!m_remember->isChecked())
        secrets->remove(key);
}

void EnrollmentDialog::done(int result)
{
    // A code shown and closed counts as made: the operator may have scanned it from the screen.
    record();
    keepChoices();
    m_cancel->cancel();
    QDialog::done(result);
}
