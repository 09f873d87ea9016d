#pragma once

#include "ui/runselection.h"

#include <QMainWindow>
#include <QPointer>

class ContentView;
class PreferencesDialog;
class QScreen;
class SetupModel;

// The one window: "Tessary Setup". Its minimum size comes from its content, at least
// 880 x 620, but never more than the screen it is on can show; where that is too small the
// panes scroll. Showing it brings the application to the front; discovery starts (once per
// model) after its first paint. Closing it while screens are being set up asks first; a yes cancels
// those runs and waits for them to end before the window goes.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(SetupModel *model, QWidget *parent = nullptr);
    // The run the window shows.
    RunSelection *selection() const;

    ContentView *contentView() const { return m_content; }
    // Opens the preferences (Ctrl+,), or brings them forward.
    void openPreferences();
    PreferencesDialog *preferencesDialog() const;

    // The minimum size for content that wants `comfortable` on a screen whose usable area
    // is `available`, with `frame` taken by the window's title bar and borders.
    static QSize fittedMinimum(const QSize &comfortable, const QSize &available, const QMargins &frame);

    // "Quit and stop setting up 2 screens?", the screens (named with their serials) under it,
    // and its two answers.
    static QString quitQuestion(const QStringList &unfinishedScreens);
    static QString quitDetails(const QStringList &unfinishedScreens);
    static QString quitText();
    static QString keepRunningText();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // File (History, Preferences, Quit) and Screens, each entry with its shortcut.
    void buildMenus();
    // Recomputes the minimum for the screen the window is on (it may have moved or changed).
    void fitToScreen();
    QMargins frameAllowance() const;
    QStringList unfinishedScreens() const;
    // Closes the window after its runs were cancelled for quitting, once they ended (or gave
    // up ending).
    void closeOnceWoundDown();

    SetupModel *m_model;
    ContentView *m_content;
    QScreen *m_watchedScreen = nullptr;
    // Asked to close while runs went on: the question is up, or the runs are winding down.
    bool m_closing = false;
    // The runs ended after the operator chose to quit: the next close goes through.
    bool m_woundDown = false;
    QMetaObject::Connection m_windingDown;
    QPointer<PreferencesDialog> m_preferences;
};
