#pragma once

#include "ui/sheet.h"

class QLabel;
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
    // What is wrong with a typed address, under its field; nothing for an empty field.
    void checkAddresses();

    QLineEdit *m_pairField;
    QLineEdit *m_codeField;
    QLineEdit *m_connectField;
    QLabel *m_pairProblem;
    QLabel *m_connectProblem;
    QPushButton *m_startButton;
    bool m_started = false;
};
