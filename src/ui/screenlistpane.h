#pragma once

#include "ui/runselection.h"

#include "discovery/screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>


class AppSourceBox;
class ElidedLabel;
class InstructionsBox;
class NoAdbPanel;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ScreenListModel;
class ScreenRow;
class ScreensHeader;
class SetupModel;

// The left pane: what to do on each screen, which APK to install, the screens found and
// the buttons that start a run. The rows are the list model's, drawn by ScreenRow; the pane
// lays them out, keeps the selection and focus, and asks the window to start runs through
// its signals.
class ScreenListPane : public QWidget
{
    Q_OBJECT
public:
    static QString emptyHint();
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
    QPushButton *setUpAllButton() const;
    QLabel *summaryLine() const;
    QLabel *setUpAllNote() const;
    // The title of the steps that prepare a screen: a press folds or unfolds them.
    QToolButton *instructionsToggle() const;
    QWidget *instructions() const;
    // The pane's title, which gives way on a short window.
    QLabel *title() const { return m_title; }
    ScreensHeader *header() const { return m_header; }
    QPushButton *enrollButton() const;
    AppSourceBox *appSource() const { return m_appSource; }

Q_SIGNALS:
    void setUpRequested(const Screen &screen);
    // "Set up all": the attached screens without a run, in row order.
    void setUpAllRequested(const QList<Screen> &screens);
    void manualEntryRequested();
    void qrPairingRequested();
    // "Enroll with QR code…" (beside "Set up all"): factory-fresh screens, no adb.
    void enrollmentRequested();
    // The adb is too old for Wi-Fi: the operator wants to choose another.
    void preferencesRequested();

private:
    QWidget *buildScreenList();

    // Folds the preparation steps, and hides the title, while the room is short.
    void fitToRoom();
    // The empty list's hint, the rows' state and the Tab chain, which adb's arrival and the
    // rows coming and going both change.
    void showListState();
    void showScreens();
    void showRuns();
    void setUpAll();
    void selectRow(ScreenRow *row);
    // Identify: the screen shows itself; its row is selected to show the transcript.
    void identify(ScreenRow *row);
    void showRowMenu(ScreenRow *row, const QPoint &at);
    // Asks before cancelling the screen's unfinished run.
    void askToCancel(const QString &screenId);
    // The focused "Set up all" is about to be disabled.
    void keepFocusOnSelection();
    void updateTabOrder();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The pane's height with every screen's row whole, the title shown and the steps open.
    int heightForEveryRow() const;

    SetupModel *m_model;
    RunSelection *m_selection;
    ScreenListModel *m_list;
    QLabel *m_title = nullptr;
    InstructionsBox *m_instructions = nullptr;
    AppSourceBox *m_appSource = nullptr;
    ScreensHeader *m_header = nullptr;
    QScrollArea *m_listScroll = nullptr;
    QPointer<QWidget> m_watchedViewport;
    NoAdbPanel *m_noAdbPanel = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_emptyHint = nullptr;
    QHash<QString, ScreenRow *> m_rows;
    QList<ScreenRow *> m_rowOrder;
    QPushButton *m_manualButton = nullptr;
    QPushButton *m_qrButton = nullptr;
    // fitToRoom() runs for a resize of the room, which may refold the steps mid-run.
    bool m_resized = false;
};
