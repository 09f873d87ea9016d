#pragma once

#include "ui/sheet.h"

class QLineEdit;
class QPushButton;

// Takes a screen's addresses and code typed by hand, for networks where discovery does
// not find the screen.
class ManualSheet : public Sheet
{
    Q_OBJECT
public:
    explicit ManualSheet(QWidget *parent);

Q_SIGNALS:
    // After the sheet has closed: trimmed addresses and the code digits, of any length.
    void started(const QString &pairAddress, const QString &code, const QString &connectAddress);

private:
    void start();
    void updateStartButton();

    QLineEdit *m_pairField;
    QLineEdit *m_codeField;
    QLineEdit *m_connectField;
    QPushButton *m_startButton;
    bool m_started = false;
};
