#pragma once

#include "run/qrpairingwatcher.h"
#include "ui/sheet.h"

#include <chrono>

class QLabel;
class QPushButton;
class QrCodeWidget;
class SetupModel;
class Spinner;

// Shows a fresh pairing QR code and waits for a screen to scan it; the watcher starts the
// run itself, and the sheet then closes.
class QrPairSheet : public Sheet
{
    Q_OBJECT
public:
    static QString waitingText();
    static QString timedOutText();

    QrPairSheet(SetupModel *model, QWidget *parent,
                std::chrono::milliseconds patience = QrPairingWatcher::defaultPatience);

    const QrPairingPayload &payload() const { return m_watcher->payload(); }
    QrCodeWidget *codeWidget() const { return m_code; }
    // For the next code; tests shorten the wait.
    void setPatience(std::chrono::milliseconds patience) { m_patience = patience; }

    void done(int result) override;

private:
    void giveUp();
    // A fresh payload, shown at full contrast and watched for the full patience again.
    void newCode();
    void watch();

    SetupModel *m_model;
    std::chrono::milliseconds m_patience;
    QrPairingWatcher *m_watcher = nullptr;
    QPushButton *m_newCode;
    QrCodeWidget *m_code;
    Spinner *m_spinner;
    QLabel *m_status;
};
