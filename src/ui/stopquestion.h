#pragma once

#include <QMessageBox>
#include <QPointer>

class ProvisioningRun;
struct Screen;

// The one question before a screen's set-up stops, asked alike from the right pane's
// "Stop set-up…" and from Escape or Delete (on its row, or in the right pane). It names the
// screen with its serial, and "Keep running" is its default: a stray Return stops nothing.
// It goes by itself when the run ends first.
class StopQuestion : public QMessageBox
{
    Q_OBJECT
public:
    static QString titleText();
    static QString questionText(const Screen &screen);
    static QString stopText();
    static QString keepRunningText();

    // Asks about `run`, window-modal over `parent`, and stops the run on a yes. A question about
    // the same run that is open already is brought forward instead.
    static StopQuestion *ask(ProvisioningRun *run, QWidget *parent);

    ProvisioningRun *run() const { return m_run; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *keepButton() const { return m_keep; }

private:
    StopQuestion(ProvisioningRun *run, QWidget *parent);

    QPointer<ProvisioningRun> m_run;
    QPushButton *m_stop = nullptr;
    QPushButton *m_keep = nullptr;
};
