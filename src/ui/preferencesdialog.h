#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QSpinBox;
class ServerAddressEditor;
class SetupModel;

// The preferences, always reachable (Ctrl+,): the adb in use and what it can do, choosing
// another or going back to the one found, the Halvex server with its password and a check of
// its version endpoint, the app signers trusted per server, and how many screens are set up
// at once.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PreferencesDialog(SetupModel *model, QWidget *parent = nullptr);

    // Checks `path` as an adb and uses it, or shows why not. The tests call it directly.
    QCoro::Task<> chooseAdb(QString path);

    QLabel *adbPathLabel() const { return m_adbPath; }
    QLabel *adbAbilitiesLabel() const { return m_adbAbilities; }
    QLabel *adbRefusalLabel() const { return m_adbRefusal; }
    ServerAddressEditor *serverEditor() const { return m_server; }
    QSpinBox *parallelRuns() const { return m_parallel; }
    // The signers trusted per Halvex server, each with Forget, and Trust the new key where a
    // build signed by another key was refused.
    QGroupBox *signersBox() const { return m_signersBox; }

Q_SIGNALS:
    // The adb shown has been looked at (its version and abilities are shown).
    void adbDescribed();

private:
    void showAdb();
    // Texts that arrive once the dialog is shown (adb's abilities, the server's answer) may
    // wrap to more lines than it was laid out for: it grows to show them whole.
    void fitTexts();
    void describeAdb();
    void openAdbChooser();
    void showSigners();

    SetupModel *m_model;
    QLabel *m_adbPath;
    QLabel *m_adbAbilities;
    QLabel *m_adbRefusal;
    QPushButton *m_chooseAdb;
    QPushButton *m_useFound;
    ServerAddressEditor *m_server;
    QSpinBox *m_parallel;
    QGroupBox *m_signersBox;
    QVBoxLayout *m_signersLayout;
    QWidget *m_signers = nullptr;
};
