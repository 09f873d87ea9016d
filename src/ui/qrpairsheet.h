#pragma once

#include "setup/qrpairing.h"
#include "ui/sheet.h"

#include <chrono>

class QLabel;
class QrCodeWidget;
class SetupModel;
class Spinner;

// Shows a fresh pairing QR code and waits for a screen to scan it; the watcher starts the
// run itself, and the sheet then closes.
class QrPairSheet : public Sheet
{
    Q_OBJECT
public:
    static inline const QString waitingText = QStringLiteral("Waiting for a screen to scan the code…");
    static inline const QString timedOutText =
        QStringLiteral("No screen scanned the code. Close this and try again.");

    QrPairSheet(SetupModel *model, QWidget *parent,
                std::chrono::milliseconds patience = QrPairingWatcher::defaultPatience);

    const QrPairingPayload &payload() const { return m_watcher->payload(); }
    QrCodeWidget *codeWidget() const { return m_code; }

    void done(int result) override;

private:
    void giveUp();

    QrPairingWatcher *m_watcher;
    QrCodeWidget *m_code;
    Spinner *m_spinner;
    QLabel *m_status;
};
