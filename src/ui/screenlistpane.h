#pragma once

#include "ui/runselection.h"

#include "setup/records.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>

#include <functional>
#include <optional>

class ElidedLabel;
class IconWidget;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ScreenListModel;
class ScreenRow;
class SetupModel;
class Spinner;

// The left pane: what to do on each screen, which APK to install, the screens found and
// the buttons that start a run. It asks the window to start a run through its signals.
class ScreenListPane : public QWidget
{
    Q_OBJECT
public:
    static QString emptyHint();
    static QString noAdbTitle();
    // How to get adb; "%1" stands for the platform-tools download page, a link in the panel.
    static QString getAdbText();
    static inline const QString platformToolsPage =
        QStringLiteral("https://developer.android.com/tools/releases/platform-tools");
    static QString noAdbReason();
    static QString missingApkNote(const QString &path);
    static QString identifyText();

    ScreenListPane(SetupModel *model, RunSelection *selection, QWidget *parent = nullptr);

    // The "Set up" button of a screen's row, for the window's tests and accessibility tools.
    QPushButton *setUpButton(const QString &screenId) const;
    // The status line under a screen's name.
    ElidedLabel *statusLine(const QString &screenId) const;
    // A screen's name in its row.
    ElidedLabel *nameLine(const QString &screenId) const;
    // What identifies the physical screen, beside its name.
    ElidedLabel *identityLine(const QString &screenId) const;
    // A screen's row (it takes focus for the keyboard), and the screens in row order.
    QWidget *row(const QString &screenId) const;
    QStringList rowOrder() const;
    ScreenListModel *listModel() const { return m_list; }
    QPushButton *setUpAllButton() const { return m_setUpAll; }
    QLabel *summaryLine() const { return m_summary; }
    QLabel *setUpAllNote() const { return m_setUpAllNote; }
    // The title of the steps that prepare a screen: a press folds or unfolds them.
    QToolButton *instructionsToggle() const { return m_instructionsToggle; }
    QWidget *instructions() const { return m_instructionsBody; }

    // "Searching…" stops turning once the list has not changed for this long (tests shorten it).
    void setQuietAfter(std::chrono::milliseconds quiet);
    Spinner *searchingSpinner() const { return m_spinner; }

    // The open-file dialog for the local APK; `then` runs after a file was accepted.
    void chooseApk(std::function<void()> then = {});

Q_SIGNALS:
    void setUpRequested(const Screen &screen);
    // "Set up all": the attached screens without a run, in row order.
    void setUpAllRequested(const QList<Screen> &screens);
    void manualEntryRequested();
    void qrPairingRequested();
    // The adb is too old for Wi-Fi: the operator wants to choose another.
    void preferencesRequested();

private:
    QWidget *buildInstructions();
    void showInstructions();
    QWidget *buildAppSource();
    QWidget *buildScreensHeader();
    QWidget *buildScreenList();
    QWidget *buildNoAdbPanel(QWidget *parent);
    void chooseAdb();
    void applyColors();

    void showApkSource();
    void showLocalApk();
    void showServerURL();
    void showAdbState();
    void showScreens();
    void showRuns();
    void showSummary();
    void setUpAll();
    void selectRow(ScreenRow *row);
    // Identify: the screen shows itself; its row is selected to show the transcript.
    void identify(ScreenRow *row);
    // Why the screen cannot be identified now; empty when it can.
    QString whyNotIdentify(const QString &screenId) const;
    void showRowMenu(ScreenRow *row, const QPoint &at);
    // Asks before cancelling the screen's unfinished run.
    void askToCancel(const QString &screenId);
    // The focused row's button is about to be disabled by its own run.
    void passFocusOn(ScreenRow *from);
    void updateTabOrder();

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The pane's height with every screen's row whole and the preparation steps open.
    int heightForEveryRow() const;

    SetupModel *m_model;
    RunSelection *m_selection;
    ScreenListModel *m_list;
    QToolButton *m_instructionsToggle = nullptr;
    QWidget *m_instructionsBody = nullptr;
    QScrollArea *m_listScroll = nullptr;
    QPointer<QWidget> m_watchedViewport;
    QLabel *m_summary = nullptr;
    QPushButton *m_setUpAll = nullptr;
    QLabel *m_setUpAllNote = nullptr;
    QButtonGroup *m_sourceGroup = nullptr;
    QLabel *m_missingApkNote = nullptr;
    QWidget *m_serverRow = nullptr;
    QLineEdit *m_serverField = nullptr;
    QWidget *m_fileRow = nullptr;
    ElidedLabel *m_fileName = nullptr;
    QPushButton *m_chooseButton = nullptr;
    Spinner *m_spinner = nullptr;
    QTimer *m_quiet = nullptr;
    QLabel *m_searching = nullptr;
    IconWidget *m_adbMissingIcon = nullptr;
    QLabel *m_adbMissing = nullptr;
    QLabel *m_adbWarning = nullptr;
    QPushButton *m_oldAdbChoose = nullptr;
    QWidget *m_noAdbPanel = nullptr;
    QWidget *m_lookedIn = nullptr;
    QLabel *m_getAdb = nullptr;
    QPushButton *m_chooseAdbButton = nullptr;
    QLabel *m_adbRefused = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_emptyHint = nullptr;
    QHash<QString, ScreenRow *> m_rows;
    QList<ScreenRow *> m_rowOrder;
    QPushButton *m_manualButton = nullptr;
    QPushButton *m_qrButton = nullptr;
};
