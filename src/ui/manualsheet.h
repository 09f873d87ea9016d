#pragma once

#include "ui/sheet.h"

#include <optional>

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
    // What was typed last time, so that a retry after a failed run needs no retyping.
    void setValues(const QString &pairAddress, const QString &code, const QString &connectAddress);

Q_SIGNALS:
    // After the sheet has closed: cleaned addresses (ManualEntry::cleanAddress) and the
    // code's 6 digits, or none.
    void started(const QString &pairAddress, const QString &code, const QString &connectAddress);

private:
    void start();
    void updateStart();
    // What is wrong with a field's text; nothing for an empty address.
    std::optional<QString> problem(QLineEdit *field) const;
    // Shows the field's problem under it, or hides it; true when there is none.
    bool check(QLineEdit *field);

    QLineEdit *m_pairField;
    QLineEdit *m_codeField;
    QLineEdit *m_connectField;
    QLabel *m_pairProblem;
    QLabel *m_codeProblem;
    QLabel *m_connectProblem;
    QPushButton *m_startButton;
    bool m_started = false;
};
