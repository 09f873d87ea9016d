#pragma once

#include "ui/runselection.h"

#include "setup/records.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>


class AppSourceBox;
class ElidedLabel;
class IconWidget;
class InstructionsBox;
class NoAdbPanel;
class QLabel;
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
// the buttons that start a run. The rows are the list model's, drawn by ScreenRow; the pane
// lays them out, keeps the selection and focus, and asks the window to start runs through
// its signals.
class ScreenListPane : public QWidget
{
    Q_OBJECT
public:
    static QString emptyHint();
    static QString noAdbReason();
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
    QToolButton *instructionsToggle() const;
    QWidget *instructions() const;
    // The pane's title, which gives way on a short window.
    QLabel *title() const { return m_title; }

    // "Searching…" stops turning once the list has not changed for this long (tests shorten it).
    void setQuietAfter(std::chrono::milliseconds quiet);
    Spinner *searchingSpinner() const { return m_spinner; }

    AppSourceBox *appSource() const { return m_appSource; }

Q_SIGNALS:
    void setUpRequested(const Screen &screen);
    // "Set up all": the attached screens without a run, in row order.
    void setUpAllRequested(const QList<Screen> &screens);
    void manualEntryRequested();
    void qrPairingRequested();
    // The adb is too old for Wi-Fi: the operator wants to choose another.
    void preferencesRequested();

private:
    QWidget *buildScreensHeader();
    QWidget *buildScreenList();
    void applyColors();

    // Folds the preparation steps, and hides the title, while the room is short.
    void fitToRoom();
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
    // The pane's height with every screen's row whole, the title shown and the steps open.
    int heightForEveryRow() const;

    SetupModel *m_model;
    RunSelection *m_selection;
    ScreenListModel *m_list;
    QLabel *m_title = nullptr;
    InstructionsBox *m_instructions = nullptr;
    AppSourceBox *m_appSource = nullptr;
    QScrollArea *m_listScroll = nullptr;
    QPointer<QWidget> m_watchedViewport;
    QLabel *m_summary = nullptr;
    QPushButton *m_setUpAll = nullptr;
    QLabel *m_setUpAllNote = nullptr;
    Spinner *m_spinner = nullptr;
    QTimer *m_quiet = nullptr;
    QLabel *m_searching = nullptr;
    IconWidget *m_adbMissingIcon = nullptr;
    QLabel *m_adbMissing = nullptr;
    QLabel *m_adbWarning = nullptr;
    QPushButton *m_oldAdbChoose = nullptr;
    NoAdbPanel *m_noAdbPanel = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_emptyHint = nullptr;
    QHash<QString, ScreenRow *> m_rows;
    QList<ScreenRow *> m_rowOrder;
    QPushButton *m_manualButton = nullptr;
    QPushButton *m_qrButton = nullptr;
};
