#pragma once

#include "apk/apkinfo.h"
#include "apk/apkresult.h"

#include <QCoro/QCoroTask>
#include <QGroupBox>

#include <functional>

class ElidedLabel;
class QButtonGroup;
class QFormLayout;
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

    // What the chosen local APK is (read off the GUI thread, as `inspect` reads it): whether
    // it can become device owner, its version and signer, and its facts under Details.
    QLabel *apkVerdictLabel() const { return m_apkVerdict; }
    QLabel *apkDetailLabel() const { return m_apkDetail; }
    QPushButton *apkDetailsButton() const { return m_detailsButton; }
    QWidget *apkFacts() const { return m_apkFacts; }

Q_SIGNALS:
    // The chosen local APK has been read and is described.
    void localApkDescribed();

private:
    void showApkSource();
    void showLocalApk();
    void describeLocalApk(const QString &path);
    void showApkRead(const ApkResult<ApkInfo> &read);

    SetupModel *m_model;
    QButtonGroup *m_sourceGroup = nullptr;
    QLabel *m_missingApkNote = nullptr;
    QWidget *m_serverRow = nullptr;
    ServerAddressEditor *m_serverEditor = nullptr;
    QWidget *m_fileRow = nullptr;
    ElidedLabel *m_fileName = nullptr;
    QPushButton *m_chooseButton = nullptr;
    QWidget *m_apkSummary = nullptr;
    QLabel *m_apkVerdict = nullptr;
    QLabel *m_apkDetail = nullptr;
    QPushButton *m_detailsButton = nullptr;
    QWidget *m_apkFacts = nullptr;
    QFormLayout *m_apkFactsLayout = nullptr;
    // Bumped by every choice: the answer of a read of a file chosen before is dropped.
    quint64 m_readGeneration = 0;
};
