#include "ui/stopquestion.h"

#include "discovery/screennames.h"
#include "run/provisioningrun.h"

#include <QPushButton>

QString StopQuestion::titleText() { return tr("Stop set-up?"); }

QString StopQuestion::questionText(const Screen &screen)
{
    return tr("Stop setting up %1?").arg(ScreenNames::withSerial(screen));
}

QString StopQuestion::stopText() { return tr("Stop set-up"); }
QString StopQuestion::keepRunningText() { return tr("Keep running"); }

StopQuestion::StopQuestion(ProvisioningRun *run, QWidget *parent)
    : QMessageBox(QMessageBox::Question, titleText(), questionText(run->screen()), QMessageBox::NoButton, parent)
    , m_run(run)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setInformativeText(tr("The screen may be left partly set up; it can be set up again later."));
    m_stop = addButton(stopText(), QMessageBox::DestructiveRole);
    m_keep = addButton(keepRunningText(), QMessageBox::RejectRole);
    setDefaultButton(m_keep);
    setEscapeButton(m_keep);
    setWindowModality(Qt::WindowModal);
    connect(this, &QMessageBox::buttonClicked, this, [this](QAbstractButton *button) {
        if (button == m_stop && m_run)
            m_run->cancel();
    });
    // A run that ends while the question is up needs no answer.
    connect(run, &ProvisioningRun::finished, this, &QMessageBox::reject);
}

StopQuestion *StopQuestion::ask(ProvisioningRun *run, QWidget *parent)
{
    if (!run || run->isFinished())
        return nullptr;
    QWidget *window = parent ? parent->window() : nullptr;
    if (window) {
        for (StopQuestion *open : window->findChildren<StopQuestion *>()) {
            if (open->run() == run && open->isVisible()) {
                open->raise();
                open->activateWindow();
                return open;
            }
        }
    }
    auto *question = new StopQuestion(run, window);
    question->open();
    return question;
}
