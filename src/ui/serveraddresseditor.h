#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class SetupModel;

// The Halvex server address and, beside it, its password, masked: the password is never shown
// in the address. A pasted "http://user:password@host" is taken apart at once. A new address
// is checked before it is taken (Return, leaving the fields, or "Check"); one whose server
// does not answer leaves the server in use as it is, with "Use it anyway" to take it all the
// same. An emptied address is the built-in server, taken as it is. What the check says and
// whether the password is kept for this session only show below the fields.
class ServerAddressEditor : public QWidget
{
    Q_OBJECT
public:
    // compact: the main window's row, the password field only for an address that names a
    // user, no button (leaving the field checks). full: the preferences, with "Check".
    enum class Form { compact, full };

    ServerAddressEditor(SetupModel *model, Form form, QWidget *parent = nullptr);

    static QString notAnsweredText(const QString &server, const QString &reason);
    static QString stillUsingText(const QString &server);
    static QString sessionOnlyText();

    QLineEdit *addressField() const { return m_address; }
    QLineEdit *passwordField() const { return m_password; }
    QLabel *answerLabel() const { return m_answer; }
    QLabel *sessionNote() const { return m_sessionNote; }
    QPushButton *useAnywayButton() const { return m_useAnyway; }
    // Its controls in Tab order.
    QList<QWidget *> tabChain() const;

    // Checks what is typed; `again` checks the address in use too.
    void checkTyped(bool again = false);

Q_SIGNALS:
    // A text below the fields appeared, changed or went.
    void textsChanged();

private:
    // The address and password as typed, put together; empty for an emptied address.
    QString typedAddress() const;
    void takeApartPastedPassword();
    void checkOnLeaving();
    void showAddress();
    void showProposal();
    void showKeeping();
    void showPasswordField();

    SetupModel *m_model;
    Form m_form;
    QLineEdit *m_address;
    QLineEdit *m_password;
    QPushButton *m_check = nullptr;
    QLabel *m_answer;
    QPushButton *m_useAnyway;
    QLabel *m_sessionNote;
};
