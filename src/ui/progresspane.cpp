#include "ui/progresspane.h"

#include "models/screenlistmodel.h"
#include "setup/setupmodel.h"
#include "ui/elidedlabel.h"
#include "ui/resultbanner.h"
#include "ui/roundedframe.h"
#include "ui/stepline.h"
#include "ui/steplook.h"
#include "ui/stepsscroller.h"
#include "ui/stopquestion.h"
#include "ui/textstyles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace TextStyles;

namespace {

StepLook lookOf(StepState state, bool cancelled)
{
    switch (state) {
    case StepState::pending: return StepLook::pending;
    case StepState::running: return StepLook::running;
    case StepState::done: return StepLook::done;
    case StepState::warning: return StepLook::warning;
    case StepState::failed: return cancelled ? StepLook::cancelled : StepLook::failed;
    }
    return StepLook::pending;
}

} // namespace

QString ProgressPane::noStepsText() { return tr("Choose a screen on the left to start."); }

QString ProgressPane::noRunText()
{
    return tr("Not set up in this session. Press \"%1\" in its row to start.").arg(ScreenListModel::setUpText());
}

QString ProgressPane::waitingText(int ahead)
{
    if (ahead == 0)
        return tr("Waiting for a free slot (next in line)");
    return tr("Waiting for a free slot (%n ahead)", nullptr, ahead);
}

QString ProgressPane::copiedText() { return tr("Copied"); }

QString ProgressPane::stopText() { return StopQuestion::stopText(); }

void ProgressPane::askToStop()
{
    StopQuestion::ask(m_selection->selectedRun(), this);
}

ProgressPane::ProgressPane(SetupModel *model, RunSelection *selection, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_selection(selection)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    // The heading gives way to the buttons beside it; the whole of it is in the tooltip.
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_heading = new ElidedLabel(this);
    apply(m_heading, Style::title3, true);
    m_heading->setElideMode(Qt::ElideRight);
    // Stopping asks first, as Escape on the screen's row does.
    m_cancelButton = new QPushButton(tr("Stop set-up…"), this);
    m_cancelButton->setAccessibleName(stopText());
    m_cancelButton->setToolTip(tr("Stop setting up this screen (Esc); asks first"));
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressPane::askToStop);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ProgressPane::askToStop);
    m_historyButton = new QPushButton(tr("History…"), this);
    m_historyButton->setAccessibleName(m_historyButton->text());
    m_historyButton->setToolTip(tr("Every setup run on this computer (Ctrl+H)"));
    connect(m_historyButton, &QPushButton::clicked, this, &ProgressPane::historyRequested);
    // Under the name, what the run learned about the screen.
    m_details = new ElidedLabel(this);
    apply(m_details, Style::caption);
    makeSecondary(m_details);
    m_details->setElideMode(Qt::ElideRight);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_heading);
    titles->addWidget(m_details);
    header->addLayout(titles, 1);
    header->addWidget(m_cancelButton, 0, Qt::AlignTop);
    header->addWidget(m_historyButton, 0, Qt::AlignTop);
    layout->addLayout(header);

    // The steps and the result scroll on their own where the window is short (a scale of 2,
    // a large font), so that the log below them stays in the window.
    auto *stepsScroll = new StepsScroller(this);
    auto *stepsArea = new QWidget(stepsScroll);
    auto *stepsAreaLayout = new QVBoxLayout(stepsArea);
    stepsAreaLayout->setContentsMargins(0, 0, 0, 0);
    stepsAreaLayout->setSpacing(12);

    m_noSteps = new QLabel(noStepsText(), stepsArea);
    m_noSteps->setWordWrap(true);
    makeSecondary(m_noSteps);
    stepsAreaLayout->addWidget(m_noSteps);

    m_stepsBox = new QWidget(stepsArea);
    m_stepsLayout = new QVBoxLayout(m_stepsBox);
    m_stepsLayout->setContentsMargins(0, 0, 0, 0);
    m_stepsLayout->setSpacing(6);
    stepsAreaLayout->addWidget(m_stepsBox);

    m_banner = new ResultBanner(stepsArea);
    stepsAreaLayout->addWidget(m_banner);
    stepsAreaLayout->addStretch();
    stepsScroll->setWidget(stepsArea);
    layout->addWidget(stepsScroll);

    auto *logHeader = new QHBoxLayout;
    auto *logTitle = new QLabel(tr("Log"), this);
    apply(logTitle, Style::headline);
    m_copyButton = new QPushButton(tr("Copy log"), this);
    m_copyButton->setAccessibleName(m_copyButton->text());
    m_copyButton->setToolTip(tr("Copy the whole log with the screen, time and result (Ctrl+Shift+C)"));
    connect(m_copyButton, &QPushButton::clicked, this, &ProgressPane::copyLog);
    m_copied = new QLabel(copiedText(), this);
    apply(m_copied, Style::caption);
    makeSecondary(m_copied);
    m_copied->hide();
    m_confirmation.setSingleShot(true);
    m_confirmation.setInterval(2000);
    connect(&m_confirmation, &QTimer::timeout, m_copied, &QWidget::hide);
    logHeader->addWidget(logTitle);
    logHeader->addStretch();
    logHeader->addWidget(m_copied);
    logHeader->addWidget(m_copyButton);
    auto *copyAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    connect(copyAll, &QShortcut::activated, this, [this] {
        if (m_copyButton->isEnabled())
            copyLog();
    });
    layout->addLayout(logHeader);

    auto *logFrame = new RoundedFrame(this);
    auto *frameLayout = new QVBoxLayout(logFrame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    m_logView = new QPlainTextEdit(logFrame);
    m_logView->setReadOnly(true);
    m_logView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_logView->setFrameShape(QFrame::NoFrame);
    m_logView->setFont(monospace(Style::caption));
    m_logView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_logView->setAccessibleName(tr("Log"));
    m_logView->document()->setDocumentMargin(4);
    m_logView->setMinimumHeight(80);
    frameLayout->addWidget(m_logView);
    layout->addWidget(logFrame, 1);

    connect(m_selection, &RunSelection::activeScreenLabelChanged, this, &ProgressPane::showHeading);
    connect(m_selection, &RunSelection::stepsChanged, this, &ProgressPane::showSteps);
    connect(m_selection, &RunSelection::resultMessageChanged, this, &ProgressPane::showResult);
    connect(m_selection, &RunSelection::resultMessageChanged, this, &ProgressPane::showSteps);
    connect(m_selection, &RunSelection::resultIsSuccessChanged, this, &ProgressPane::showResult);
    connect(m_selection, &RunSelection::logChanged, this, &ProgressPane::showLog);
    connect(m_selection, &RunSelection::busyChanged, this, &ProgressPane::showCancel);
    // A cancel marks its step before the run ends: the step turns grey once the run has.
    connect(m_selection, &RunSelection::busyChanged, this, &ProgressPane::showSteps);
    connect(m_model->runQueue(), &RunQueue::runsChanged, this, &ProgressPane::showCancel);
    // A queued run moves up as others start or end.
    connect(m_model->runQueue(), &RunQueue::runsChanged, this, &ProgressPane::showState);
    connect(m_selection, &RunSelection::selectedRunChanged, this, &ProgressPane::showState);

    m_elapsedTimer.setInterval(1000);
    connect(&m_elapsedTimer, &QTimer::timeout, this, &ProgressPane::showElapsed);

    showHeading();
    showCancel();
    showSteps();
    showResult();
    // The range grows when the text is laid out, which may be after showLog() (a result box
    // that appears, wrapping at a new width): a view that follows the end goes there again.
    // Only the operator's own scrolling decides whether it follows: the view moves its value
    // itself while it lays the text out, which says nothing about where the operator reads.
    QScrollBar *vertical = m_logView->verticalScrollBar();
    connect(vertical, &QScrollBar::rangeChanged, this, [this] {
        if (m_followLog)
            showLogEnd();
    });
    // Dragging, the wheel and the bar's arrows; the target position is known before the move.
    connect(vertical, &QAbstractSlider::actionTriggered, this,
            [this, vertical] { m_followLog = vertical->sliderPosition() >= vertical->maximum(); });
    m_logView->installEventFilter(this);
    m_logView->setPlainText(QStringLiteral(" "));
    showLog();
}

void ProgressPane::showHeading()
{
    m_heading->setFullText(m_selection->activeScreenLabel().value_or(tr("Progress")));
    const std::optional<QString> &details = m_selection->activeScreenDetails();
    m_details->setFullText(details.value_or(QString()));
    m_details->setVisible(details.has_value());
}

void ProgressPane::showCancel()
{
    m_cancelButton->setVisible(m_selection->busy());
}

void ProgressPane::showSteps()
{
    const QList<Step> &steps = m_selection->steps();
    // Lines are reused: a run updates its steps many times and keeps their number.
    while (m_stepLines.size() > steps.size())
        delete m_stepLines.takeLast();
    while (m_stepLines.size() < steps.size()) {
        auto *line = new StepLine(m_stepsBox);
        m_stepsLayout->addWidget(line);
        m_stepLines << line;
    }
    const bool cancelled = m_selection->wasCancelled();
    const std::optional<int> resultStep = m_selection->resultStep();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const bool saidBelow = resultStep == i;
        m_stepLines[i]->setStep(steps[i], lookOf(steps[i].state, cancelled), saidBelow);
    }
    m_stepsBox->setVisible(!steps.isEmpty());
    showState();
    showElapsed();
}

void ProgressPane::showState()
{
    const ProvisioningRun *run = m_selection->selectedRun();
    QString text;
    if (run && run->state() == ProvisioningRun::State::queued)
        text = waitingText(m_model->runQueue()->queuedAhead(run));
    else if (!run)
        text = m_selection->selectedScreenId().isEmpty() ? noStepsText() : noRunText();
    m_noSteps->setText(text);
    m_noSteps->setVisible(!text.isEmpty());
}

QString ProgressPane::elapsedText(std::chrono::seconds elapsed)
{
    const auto seconds = elapsed.count();
    if (seconds < 60)
        return tr("%1 s").arg(seconds);
    return tr("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
}

QString ProgressPane::cancelledText() { return tr("Cancelled"); }

void ProgressPane::setClock(Clock clock)
{
    m_clock = std::move(clock);
    showElapsed();
}

void ProgressPane::showElapsed()
{
    const QList<Step> &steps = m_selection->steps();
    bool running = false;
    for (qsizetype i = 0; i < steps.size() && i < m_stepLines.size(); ++i) {
        QString text;
        if (steps[i].state == StepState::running) {
            running = true;
            const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(m_clock() - steps[i].runningSince);
            // A quick step would only flicker a number; a slow one shows it is still at work.
            if (elapsed >= elapsedShownAfter)
                text = elapsedText(elapsed);
        }
        m_stepLines[i]->setElapsed(text);
    }
    // Ticks only while a step runs.
    if (running && !m_elapsedTimer.isActive())
        m_elapsedTimer.start();
    else if (!running)
        m_elapsedTimer.stop();
}

void ProgressPane::showResult()
{
    const std::optional<QString> &message = m_selection->resultMessage();
    m_banner->setText(message.value_or(QString()));
    m_banner->setSuccess(m_selection->resultIsSuccess());
    m_banner->setVisible(message.has_value());
}

void ProgressPane::showLog()
{
    const QString &log = m_selection->log();
    m_copyButton->setEnabled(!log.isEmpty());
    if (log == m_shownLog)
        return;

    // The view follows new lines while it shows the end, and stays put while the operator
    // reads further up. Another run's log starts at its end.
    QScrollBar *vertical = m_logView->verticalScrollBar();
    QScrollBar *horizontal = m_logView->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    const bool continues = !m_shownLog.isEmpty() && log.startsWith(m_shownLog);
    if (!continues)
        m_followLog = true;

    if (continues) {
        // Appending keeps the operator's selection as well as the position.
        QTextCursor end(m_logView->document());
        end.movePosition(QTextCursor::End);
        end.insertText(log.sliced(m_shownLog.size()));
    } else {
        // A single space keeps one blank line rather than a collapsed area.
        m_logView->setPlainText(log.isEmpty() ? QStringLiteral(" ") : log);
    }
    m_shownLog = log;
    if (m_followLog)
        showLogEnd();
    else
        vertical->setValue(top);
    horizontal->setValue(left);
}

QString ProgressPane::logForClipboard() const
{
    const QLocale c = QLocale::c();
    const auto stamp = [&c](const QDateTime &time) {
        return c.toString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
    };
    // The labels are the operator's language; the time stamps keep one form that sorts.
    QString header = tr("Tessary Setup log") + QLatin1Char('\n')
                     + tr("Screen: %1").arg(m_selection->activeScreenLabel().value_or(tr("(none)"))) + QLatin1Char('\n');
    if (const ProvisioningRun *run = m_selection->selectedRun(); run && run->startedAt().isValid())
        header += tr("Started: %1").arg(stamp(run->startedAt().toLocalTime())) + QLatin1Char('\n');
    header += tr("Copied: %1").arg(stamp(QDateTime::currentDateTime())) + QLatin1Char('\n');
    const std::optional<QString> &result = m_selection->resultMessage();
    if (result)
        header += (m_selection->resultIsSuccess() ? tr("Result: succeeded. %1") : tr("Result: failed. %1")).arg(*result)
                  + QLatin1Char('\n');
    else
        header += (m_selection->busy() ? tr("Result: still running") : tr("Result: none")) + QLatin1Char('\n');
    return header + QLatin1Char('\n') + m_selection->log();
}

void ProgressPane::copyLog()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(logForClipboard());
    m_copied->show();
    m_confirmation.start();
}

void ProgressPane::showLogEnd()
{
    // The view lays its lines out lazily, counting a block not yet laid out (after a new width,
    // every block) as one line, so that its range ends short of a log of long wrapped lines.
    // Blocks already laid out are passed over, so this costs little but after a new width.
    if (m_showingLogEnd)
        return;
    m_showingLogEnd = true;
    if (auto *layout = qobject_cast<QPlainTextDocumentLayout *>(m_logView->document()->documentLayout())) {
        for (QTextBlock block = m_logView->document()->lastBlock(); block.isValid(); block = block.previous())
            layout->ensureBlockLayout(block);
        // The view takes its range anew from the laid-out lines.
        Q_EMIT layout->documentSizeChanged(layout->documentSize());
    }
    QScrollBar *vertical = m_logView->verticalScrollBar();
    vertical->setValue(vertical->maximum());
    m_showingLogEnd = false;
}

bool ProgressPane::eventFilter(QObject *watched, QEvent *event)
{
    // Page Up, Ctrl+Home and the like move the view once the key is handled.
    if (watched == m_logView && event->type() == QEvent::KeyPress) {
        QTimer::singleShot(0, this, [this] {
            const QScrollBar *vertical = m_logView->verticalScrollBar();
            m_followLog = vertical->value() >= vertical->maximum();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_banner)
        m_banner->update();
}
