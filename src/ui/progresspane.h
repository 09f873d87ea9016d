#pragma once

#include "ui/runselection.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

class ElidedLabel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class ResultBanner;
class SetupModel;
class StepLine;

// The right pane: the selected run's screen, its nine steps, the result and the log. A view
// of the model; its actions are "Stop set-up…" (while the run is unfinished), "Copy log" and
// "History…", which the window answers.
class ProgressPane : public QWidget
{
    Q_OBJECT
public:
    static QString noStepsText();
    // A screen picked that has had no run in this session.
    static QString noRunText();
    // A queued run: "Waiting for a free slot (2 ahead)".
    static QString waitingText(int ahead);

    ProgressPane(SetupModel *model, RunSelection *selection, QWidget *parent = nullptr);

    static QString copiedText();
    // The accessible name of the button that stops the shown run (after asking).
    static QString stopText();

    QPlainTextEdit *logView() const { return m_logView; }
    // The screen's name, and what its run learned about it below.
    ElidedLabel *heading() const { return m_heading; }
    ElidedLabel *headingDetails() const { return m_details; }

    // What "Copy log" puts on the clipboard: a header naming the screen, the time and the
    // result, then the transcript.
    QString logForClipboard() const;
    // How long "Copied" stays beside the button; tests shorten it.
    void setConfirmationTime(std::chrono::milliseconds time) { m_confirmation.setInterval(time); }

    // A running step shows how long it has been running once that is this long.
    static constexpr std::chrono::seconds elapsedShownAfter{5};
    // "12 s", "2 min 5 s".
    static QString elapsedText(std::chrono::seconds elapsed);
    // A cancelled run's step says so in its own words.
    static QString cancelledText();
    // Where the running step's time is read, and how often it is shown anew; tests set both.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void setClock(Clock clock);
    void setElapsedInterval(std::chrono::milliseconds interval) { m_elapsedTimer.setInterval(interval); }
    bool countsElapsedTime() const { return m_elapsedTimer.isActive(); }

Q_SIGNALS:
    void historyRequested();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHeading();
    void showCancel();
    void askToStop();
    void showSteps();
    // The line above the steps: what to do with no run, or what a queued run waits for.
    void showState();
    void showElapsed();
    void showResult();
    void showLog();
    // The log's last line at the bottom of its view.
    void showLogEnd();
    void copyLog();

    SetupModel *m_model;
    RunSelection *m_selection;
    ElidedLabel *m_heading = nullptr;
    ElidedLabel *m_details = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_historyButton = nullptr;
    QLabel *m_noSteps = nullptr;
    QWidget *m_stepsBox = nullptr;
    QVBoxLayout *m_stepsLayout = nullptr;
    QList<StepLine *> m_stepLines;
    ResultBanner *m_banner = nullptr;
    QPushButton *m_copyButton = nullptr;
    QLabel *m_copied = nullptr;
    QTimer m_confirmation;
    QTimer m_elapsedTimer;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    QPlainTextEdit *m_logView = nullptr;
    // The log text the view holds; the view itself shows a space while it is empty.
    QString m_shownLog;
    // The log view shows its end and keeps doing so until the operator scrolls up.
    bool m_followLog = true;
    bool m_showingLogEnd = false;
};
