#pragma once

#include <QGroupBox>

#include <functional>

class ElidedLabel;
class QButtonGroup;
class QLabel;
class QPushButton;
class ServerAddressEditor;
class SetupModel;

// Which Tessary to install: the latest published build (from the Halvex server in the
// field) or a local APK file. What is chosen is the model's, stored there.
class AppSourceBox : public QGroupBox
{
    Q_OBJECT
public:
    static QString missingApkNote(const QString &path);

    explicit AppSourceBox(SetupModel *model, QWidget *parent = nullptr);

    // The open-file dialog for the local APK; `then` runs after a file was accepted.
    void chooseApk(std::function<void()> then = {});
    // Its controls in Tab order.
    QList<QWidget *> tabChain() const;
    ServerAddressEditor *serverEditor() const { return m_serverEditor; }

private:
    void showApkSource();
    void showLocalApk();

    SetupModel *m_model;
    QButtonGroup *m_sourceGroup = nullptr;
    QLabel *m_missingApkNote = nullptr;
    QWidget *m_serverRow = nullptr;
    ServerAddressEditor *m_serverEditor = nullptr;
    QWidget *m_fileRow = nullptr;
    ElidedLabel *m_fileName = nullptr;
    QPushButton *m_chooseButton = nullptr;
};
