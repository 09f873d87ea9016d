#pragma once

#include "enroll/enrollmentapk.h"
#include "enroll/enrollmentqr.h"

#include <QDialog>

#include <optional>

class Cancellation;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QrCodeWidget;
class SetupModel;

// "Enroll new screens with a QR code": the Android Enterprise enrollment code for
// factory-fresh screens, no adb needed. The APK is the window's source (the published build,
// fetched and verified, or the local file with the address screens download it from), read
// off the GUI thread; the Wi-Fi, locale and time zone are the operator's. The code grows with
// the dialog; the steps for the screen and what the code holds (password masked) stand beside
// it; Print and Save as PNG. The Wi-Fi password is kept only when the operator asks, and then
// in the secret store. Each code printed, saved or shown until the dialog closes is recorded
// in the history, without the password.
class EnrollmentDialog : public QDialog
{
    Q_OBJECT
public:
    static QString title();
    static QString stepsText();

    EnrollmentDialog(SetupModel *model, QWidget *parent);
    ~EnrollmentDialog() override;

    // The fields, for tests and accessibility tools.
    QLineEdit *wifiName() const { return m_wifiName; }
    QComboBox *wifiSecurity() const { return m_security; }
    QLineEdit *wifiPassword() const { return m_password; }
    QCheckBox *rememberPassword() const { return m_remember; }
    QLineEdit *locale() const { return m_locale; }
    QLineEdit *timeZone() const { return m_timeZone; }
    QLineEdit *downloadAddress() const { return m_address; }
    QrCodeWidget *code() const { return m_code; }
    QPlainTextEdit *contents() const { return m_contents; }
    QLabel *status() const { return m_status; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }

    // The APK once read (or why it could not be); nothing while it is being fetched or read.
    const std::optional<EnrollmentApk> &apk() const { return m_apk; }
    // The code shown, when there is one.
    const std::optional<EnrollmentQr> &shown() const { return m_qr; }
    // Writes the code as a PNG only its owner can read; false with the reason in status().
    bool savePng(const QString &filePath);

Q_SIGNALS:
    // The APK was read (or could not be), and the code is shown or the reason why not.
    void apkRead();

protected:
    void done(int result) override;

private:
    void readApk();
    void update();
    std::optional<EnrollmentOptions> options(QString *problem) const;
    void record();
    void print();
    void chooseSaveFile();
    void loadRememberedPassword(const QString &ssid);
    void keepChoices();

    SetupModel *m_model;
    std::unique_ptr<Cancellation> m_cancel;
    std::optional<EnrollmentApk> m_apk;
    std::optional<EnrollmentQr> m_qr;
    QString m_recorded; // the last code recorded in the history
    QLabel *m_source;
    QLineEdit *m_address;
    QLabel *m_addressLabel;
    QLineEdit *m_wifiName;
    QComboBox *m_security;
    QLineEdit *m_password;
    QCheckBox *m_hidden;
    QCheckBox *m_remember;
    QLineEdit *m_locale;
    QLineEdit *m_timeZone;
    QCheckBox *m_systemApps;
    QrCodeWidget *m_code;
    QLabel *m_status;
    QLabel *m_warnings;
    QPlainTextEdit *m_contents;
    QPushButton *m_print;
    QPushButton *m_save;
};
