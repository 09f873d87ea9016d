#pragma once

#include "setup/records.h"
#include "ui/sheet.h"

class QLineEdit;
class QPushButton;

// Asks for the 6-digit Wi-Fi pairing code of a screen that waits to be paired.
class PairSheet : public Sheet
{
    Q_OBJECT
public:
    PairSheet(const Screen &screen, QWidget *parent);

    const Screen &screen() const { return m_screen; }
    // Code digits counted as the operator sees them (one per digit, whatever its script).
    static int perceivedLength(const QString &text);

Q_SIGNALS:
    // After the sheet has closed, with the code digits.
    void started(const QString &code);

private:
    void start();
    void updateStartButton();

    Screen m_screen;
    QLineEdit *m_codeField;
    QPushButton *m_startButton;
    bool m_started = false;
};
