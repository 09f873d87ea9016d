#pragma once

#include "setup/records.h"

#include <QHash>
#include <QWidget>

class ElidedLabel;
class IconWidget;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ScreenRow;
class SetupModel;
class Spinner;

// The left pane: what to do on each screen, which APK to install, the screens found and
// the buttons that start a run. It asks the window to start a run through its signals.
class ScreenListPane : public QWidget
{
    Q_OBJECT
public:
    static inline const QString emptyHint = QStringLiteral(
        "No screens found yet.\nOpen \"Pair device with pairing code\" on the screen.");

    explicit ScreenListPane(SetupModel *model, QWidget *parent = nullptr);

    // The "Set up" button of a screen's row, for the window's tests and accessibility tools.
    QPushButton *setUpButton(const QString &screenId) const;

Q_SIGNALS:
    void setUpRequested(const Screen &screen);
    void manualEntryRequested();
    void qrPairingRequested();

private:
    QWidget *buildInstructions();
    QWidget *buildAppSource();
    QWidget *buildScreensHeader();
    QWidget *buildScreenList();
    void chooseApk();

    void showApkSource();
    void showLocalApk();
    void showServerURL();
    void showAdbState();
    void showScreens();
    void showBusy();
    void updateTabOrder();

    SetupModel *m_model;
    QButtonGroup *m_sourceGroup = nullptr;
    QWidget *m_serverRow = nullptr;
    QLineEdit *m_serverField = nullptr;
    QWidget *m_fileRow = nullptr;
    ElidedLabel *m_fileName = nullptr;
    QPushButton *m_chooseButton = nullptr;
    Spinner *m_spinner = nullptr;
    QLabel *m_searching = nullptr;
    IconWidget *m_adbMissingIcon = nullptr;
    QLabel *m_adbMissing = nullptr;
    QLabel *m_adbWarning = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_emptyHint = nullptr;
    QHash<QString, ScreenRow *> m_rows;
    QList<ScreenRow *> m_rowOrder;
    QPushButton *m_manualButton = nullptr;
    QPushButton *m_qrButton = nullptr;
};
