#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;
class SetupModel;

// Stands in the screen list while there is no adb: where the program looked, how to get
// platform-tools (a link) and "Choose adb…", which asks the file for its version and says
// why a file it refuses is no adb. It shows itself only while the model has no adb.
class NoAdbPanel : public QWidget
{
    Q_OBJECT
public:
    static QString title();
    // How to get adb; "%1" stands for the platform-tools download page, a link in the panel.
    static QString getAdbText();
    static inline const QString platformToolsPage =
        QStringLiteral("https://developer.android.com/tools/releases/platform-tools");

    explicit NoAdbPanel(SetupModel *model, QWidget *parent = nullptr);

    // Its controls in Tab order.
    QList<QWidget *> tabChain() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void showAdbState();
    void chooseAdb();
    // Checks the chosen file as an adb and uses it, or shows why not.
    void useAdb(const QString &path);

    SetupModel *m_model;
    QWidget *m_lookedIn = nullptr;
    QLabel *m_getAdb = nullptr;
    QPushButton *m_chooseAdbButton = nullptr;
    QLabel *m_adbRefused = nullptr;
};
