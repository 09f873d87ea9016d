#pragma once

#include "discovery/screen.h"
#include "ui/sheet.h"

class QLabel;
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

    // After a refused code: the message under the field and the code selected, so that
    // typing replaces it.
    void showFailure(const QString &message, const QString &code);

Q_SIGNALS:
    // After the sheet has closed, with the code digits.
    void started(const QString &code);

private:
    void start();
    void updateStartButton();

    Screen m_screen;
    QLineEdit *m_codeField;
    QLabel *m_failure;
    QPushButton *m_startButton;
    bool m_started = false;
};
