// The right pane: empty state, steps as a run moves, the result, Copy log and a log view
// that follows new lines unless the operator scrolled up.

#include "run/steps.h"
#include "support/runprobe.h"
#include "uirig.h"

#include "base/messages.h"
#include "support/testenvironment.h"
#include "ui/progresspane.h"
#include "ui/spinner.h"
#include "ui/stopquestion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include <chrono>

using namespace UiRig;

namespace {

const Screen lobby{QStringLiteral("lobby"), QStringLiteral("Lobby"), std::nullopt, std::nullopt, std::nullopt, false};

QString numberedLines(int from, int to)
{
    QString text;
    for (int i = from; i < to; ++i)
        text += QStringLiteral("line %1 of the transcript\n").arg(i);
    return text;
}

// Step markers a screen reader would announce with `name` ("failed", "cancelled", ...).
int markersNamed(const QWidget *pane, const QString &name)
{
    const auto widgets = pane->findChildren<QWidget *>();
    return int(std::count_if(widgets.cbegin(), widgets.cend(), [&](QWidget *w) {
        return w->accessibleName() == name && w->isVisibleTo(pane);
    }));
}

int runningSpinners(const QWidget *pane)
{
    const auto spinners = pane->findChildren<Spinner *>();
    return int(std::count_if(spinners.cbegin(), spinners.cend(), [](Spinner *s) { return s->isSpinning(); }));
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void beforeTheFirstRun()
    {
        Rig rig;
        RunSelection selection(rig.model.get());
        ProgressPane pane(rig.model.get(), &selection);
        pane.show();
        QVERIFY(visibleWithText(&pane, QStringLiteral("Progress")));
        QVERIFY(visibleWithText(&pane, ProgressPane::noStepsText()));
        QVERIFY(!byAccessibleName(&pane, QStringLiteral("Copy log"))->isEnabled());
        QCOMPARE(pane.logView()->toPlainText(), QStringLiteral(" "));
    }

    // The run the pane shows; one that never starts when no run was asked for.
    static ProvisioningRun *shownRun(Rig &rig, RunSelection &selection)
    {
        // It never ends by itself: the rig ends it when the case is over.
        if (!selection.selectedRun())
            RunProbe::idleRun(*rig.model, lobby);
        return selection.selectedRun();
    }

    void stepsFollowTheRun()
    {
        Rig rig;
        rig.useLocalApk(); // the run goes to the screen without asking a server
        RunSelection selection(rig.model.get());
        ProgressPane pane(rig.model.get(), &selection);
        pane.show();
        // setUp builds the steps at once; the run itself starts from the event loop.
        rig.model->setUp(lobby, QString(), std::nullopt, std::nullopt);
        QVERIFY(visibleWithText(&pane, QStringLiteral("Lobby")));
        QVERIFY(!visibleWithText(&pane, ProgressPane::noStepsText()));
        for (const QString &title : Steps::titles())
            QVERIFY2(visibleWithText(&pane, title), qPrintable(title));
        QCOMPARE(runningSpinners(&pane), 0);

        RunProbe::setStep(selection.selectedRun(), Steps::pair, StepState::running);
        QCOMPARE(runningSpinners(&pane), 1);
        RunProbe::setStep(selection.selectedRun(), Steps::pair, StepState::done, QStringLiteral("Already paired"));
        QCOMPARE(runningSpinners(&pane), 0);
        QVERIFY(visibleWithText(&pane, QStringLiteral("Already paired")));

        // The run finds no connect port and fails: red banner with the message.
        QVERIFY(rig.waitForRunEnd());
        QVERIFY(selection.resultMessage());
        QVERIFY(!selection.resultIsSuccess());
        QVERIFY(visibleWithText(&pane, *selection.resultMessage()));
        // A failure is no cancel.
        QCOMPARE(markersNamed(&pane, QStringLiteral("failed")), 1);
        QCOMPARE(markersNamed(&pane, QStringLiteral("cancelled")), 0);
    }

    // A step running for a while shows for how long, from 5 s on, each second anew, and
    // stops counting when it ends. The clock is the test's own: no waiting.
    void runningStepShowsItsTime()
    {
        Rig rig;
        RunSelection selection(rig.model.get());
        ProgressPane pane(rig.model.get(), &selection);
        std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        pane.setClock([&now] { return now; });
        pane.setElapsedInterval(std::chrono::milliseconds(1));
        pane.show();
        ProvisioningRun *run = shownRun(rig, selection);
        QVERIFY(!pane.countsElapsedTime());

        RunProbe::setStep(run, Steps::install, StepState::running);
        const auto began = run->steps()[Steps::install].runningSince;
        QVERIFY(pane.countsElapsedTime());
        const auto at = [&](int seconds) { now = began + std::chrono::seconds(seconds) + std::chrono::milliseconds(300); };
        at(0);
        QTest::qWait(5);
        QVERIFY(!visibleWithText(&pane, QStringLiteral("0 s")));
        at(4);
        QTest::qWait(5);
        QVERIFY(!visibleWithText(&pane, QStringLiteral("4 s")));
        // The ticks alone bring the time up to date: nothing else about the step changes.
        at(5);
        QTRY_VERIFY(visibleWithText(&pane, QStringLiteral("5 s")));
        at(12);
        QTRY_VERIFY(visibleWithText(&pane, QStringLiteral("12 s")));
        QVERIFY(!visibleWithText(&pane, QStringLiteral("5 s")));
        at(125);
        QTRY_VERIFY(visibleWithText(&pane, QStringLiteral("2 min 5 s")));

        // Its time belongs to the step that runs, and goes when the step ends.
        RunProbe::setStep(run, Steps::install, StepState::done);
        QVERIFY(!visibleWithText(&pane, QStringLiteral("2 min 5 s")));
        QVERIFY(!pane.countsElapsedTime());
        RunProbe::setStep(run, Steps::deviceOwner, StepState::running);
        QVERIFY(pane.countsElapsedTime());
        now = run->steps()[Steps::deviceOwner].runningSince + std::chrono::seconds(7);
        QTRY_VERIFY(visibleWithText(&pane, QStringLiteral("7 s")));
        RunProbe::fail(run, Steps::deviceOwner, QStringLiteral("It failed."));
        QVERIFY(!visibleWithText(&pane, QStringLiteral("7 s")));
        QVERIFY(!pane.countsElapsedTime());
    }

    void copyLogReplacesClipboard()
    {
        Rig rig;
        RunSelection selection(rig.model.get());
        ProgressPane pane(rig.model.get(), &selection);
        pane.setConfirmationTime(std::chrono::milliseconds(30));
        pane.show();
        auto *copy = byAccessibleName(&pane, QStringLiteral("Copy log"));
        // A run that fails: heading, result and a log longer than the view.
        rig.model->setUp(lobby, QString(), std::nullopt, std::nullopt);
        QVERIFY(rig.waitForRunEnd());
        RunProbe::appendLog(selection.selectedRun(), numberedLines(0, 300));
        QVERIFY(copy->isEnabled());
        QVERIFY(!visibleWithText(&pane, ProgressPane::copiedText()));

        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::mouseClick(copy, Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        // A header that says which screen, when and how it ended, then the whole log.
        const QStringList header = copied.section(QStringLiteral("\n\n"), 0, 0).split(QLatin1Char('\n'));
        QCOMPARE(header.value(1), QStringLiteral("Screen: Lobby"));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY2(header.value(2).startsWith(QStringLiteral("Started: ") + today), qPrintable(header.value(2)));
        QVERIFY2(header.value(3).startsWith(QStringLiteral("Copied: ") + today), qPrintable(header.value(3)));
        QCOMPARE(header.value(4), QStringLiteral("Result: failed. ") + *selection.resultMessage());
        QVERIFY(copied.endsWith(QStringLiteral("\n\n") + selection.log()));
        QCOMPARE(pane.logView()->toPlainText(), selection.log());

        // A short confirmation beside the button, gone again by itself.
        QVERIFY(visibleWithText(&pane, ProgressPane::copiedText()));
        QTRY_VERIFY(!visibleWithText(&pane, ProgressPane::copiedText()));
    }

    void copyShortcuts()
    {
        Rig rig;
        RunSelection selection(rig.model.get());
        ProgressPane pane(rig.model.get(), &selection);
        pane.show();
        QVERIFY(QTest::qWaitForWindowActive(&pane));
        RunProbe::appendLog(shownRun(rig, selection), QStringLiteral("$ adb devices\nList of devices attached\n"));

        // Ctrl+C in the log copies the selection only; Ctrl+Shift+C the whole log.
        QPlainTextEdit *view = pane.logView();
        view->setFocus();
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("adb"));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), pane.logForClipboard());
    }

    void cancelEndsTheShownRun_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::newRow("running") << false;
        QTest::newRow("queued") << true;
    }

    void cancelEndsTheShownRun()
    {
        QFETCH(bool, queued);
        // The screen never answers the first question about it.
        QJsonArray rules{rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("wait-for-device")}, {}),
                         rule({QStringLiteral("-s"), QStringLiteral("**")}, {}, {{QStringLiteral("hang"), true}})};
        for (const QJsonValue &r : listingRules({}, {}))
            rules << r;
        Rig rig(rules);
        rig.useLocalApk(); // the runs go to their screens without asking a server
        RunSelection selection(rig.model.get());
        ProgressPane pane(rig.model.get(), &selection);
        pane.show();
        QVERIFY(QTest::qWaitForWindowActive(&pane));
        auto *cancel = byAccessibleName(&pane, QStringLiteral("Stop set-up"));
        QVERIFY(cancel);
        QVERIFY(!cancel->isVisible());

        rig.model->setMaxParallelRuns(1);
        const auto usbScreen = [](const QString &serial) {
            return Screen{serial, serial + QStringLiteral(" (USB)"), std::nullopt, std::nullopt, serial, true};
        };
        ProvisioningRun *first = rig.model->setUp(usbScreen(QStringLiteral("R58M000AAAA")), {}, std::nullopt, std::nullopt);
        QTRY_VERIFY(first->runningStep());
        ProvisioningRun *shown = first;
        if (queued) {
            shown = rig.model->setUp(usbScreen(QStringLiteral("R58M111BBBB")), {}, std::nullopt, std::nullopt);
            QCOMPARE(shown->state(), ProvisioningRun::State::queued);
        }
        QCOMPARE(selection.selectedRun(), shown);
        QVERIFY(cancel->isVisible());

        // It asks first, as Escape does; keeping the run is the default.
        const auto question = [&pane] { return pane.findChild<StopQuestion *>(); };
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(question());
        QCOMPARE(question()->defaultButton(), question()->keepButton());
        question()->keepButton()->click();
        QTRY_VERIFY(!question());
        QVERIFY(!shown->isFinished());
        pane.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pane));
        pane.logView()->setFocus();
        QTest::keyClick(pane.logView(), Qt::Key_Escape);
        QTRY_VERIFY(question());
        question()->stopButton()->click();
        QTRY_VERIFY(shown->isFinished());
        QVERIFY(shown->wasCancelled());
        QCOMPARE(shown->resultMessage(), std::optional(Messages::cancelled()));
        QVERIFY(visibleWithText(&pane, Messages::cancelled()));
        QVERIFY(!cancel->isVisible());
        // The step it stopped at is grey and says so, rather than looking failed.
        QCOMPARE(markersNamed(&pane, QStringLiteral("cancelled")), 1);
        QCOMPARE(markersNamed(&pane, QStringLiteral("failed")), 0);
        QVERIFY(visibleWithText(&pane, ProgressPane::cancelledText()));
        // Only the shown run.
        QCOMPARE(first->isFinished(), !queued);
        rig.model->runQueue()->cancelAll();
        QVERIFY(rig.waitForRunEnd());
    }

    void logKeepsScrollPosition_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("top") << "top";
        QTest::newRow("middle") << "middle";
        // At the end the view follows the new lines.
        QTest::newRow("bottom") << "bottom";
    }

    void logKeepsScrollPosition()
    {
        QFETCH(QString, where);
        Rig rig;
        RunSelection selection(rig.model.get());
        ProgressPane pane(rig.model.get(), &selection);
        pane.resize(500, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        RunProbe::appendLog(shownRun(rig, selection), numberedLines(0, 200));
        QScrollBar *bar = pane.logView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);

        const int position = where == QLatin1String("top") ? 0
                             : where == QLatin1String("middle") ? bar->maximum() / 2
                                                                 : bar->maximum();
        // As the operator scrolls: the slider dragged there.
        bar->setSliderPosition(position);
        bar->triggerAction(QAbstractSlider::SliderMove);
        QCOMPARE(bar->value(), position);
        const int oldMaximum = bar->maximum();
        for (int chunk = 0; chunk < 5; ++chunk)
            RunProbe::appendLog(shownRun(rig, selection), numberedLines(200 + chunk * 40, 240 + chunk * 40));
        QCoreApplication::processEvents();
        QVERIFY(bar->maximum() > oldMaximum);
        QCOMPARE(bar->value(), where == QLatin1String("bottom") ? bar->maximum() : position);
        QCOMPARE(pane.logView()->toPlainText(), selection.log());
    }

    // The end of the log is in view once the text is laid out: for a run picked with a long
    // log, after the final lines, and after the pane narrows and long lines wrap further.
    void logShowsTheEnd_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("another run picked") << "picked";
        QTest::newRow("final text") << "final";
        QTest::newRow("pane narrowed") << "narrowed";
        // Its result box takes room from the log once laid out.
        QTest::newRow("finished run picked") << "finished";
    }
    void logShowsTheEnd()
    {
        QFETCH(QString, how);
        Rig rig;
        RunSelection selection(rig.model.get());
        ProgressPane pane(rig.model.get(), &selection);
        pane.resize(600, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QString longLine = QStringLiteral("a long line of adb output that wraps when the pane is narrow ").repeated(4);
        ProvisioningRun *first = shownRun(rig, selection);
        RunProbe::appendLog(first, numberedLines(0, 100) + longLine);
        QScrollBar *bar = pane.logView()->verticalScrollBar();
        if (how == QLatin1String("picked")) {
            ProvisioningRun *second = RunProbe::idleRun(*rig.model, lobby);
            RunProbe::appendLog(second, numberedLines(0, 300));
            selection.selectRun(second);
            bar->setValue(0);
            selection.selectRun(first);
        } else if (how == QLatin1String("finished")) {
            RunProbe::fail(first, Steps::check, QStringLiteral("It failed, and says so at some length. ").repeated(6));
            ProvisioningRun *second = RunProbe::idleRun(*rig.model, lobby);
            selection.selectRun(second);
            selection.selectRun(first);
        } else if (how == QLatin1String("final")) {
            RunProbe::fail(first, Steps::check, QStringLiteral("It failed."));
            RunProbe::appendLog(first, QStringLiteral("\n") + longLine + QStringLiteral("\nFailed.\n"));
        } else {
            for (int i = 0; i < 20; ++i)
                RunProbe::appendLog(first, longLine + QStringLiteral("\n"));
            pane.resize(320, 400);
        }
        QCoreApplication::processEvents();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // The last line is on screen.
        const QTextCursor end = pane.logView()->cursorForPosition(QPoint(4, pane.logView()->viewport()->height() - 6));
        QVERIFY(end.blockNumber() >= pane.logView()->document()->blockCount() - 2);
        // The failure is said once, in the result box, not again under its step.
        if (how == QLatin1String("finished")) {
            const auto labels = pane.findChildren<QLabel *>();
            QCOMPARE(std::count_if(labels.cbegin(), labels.cend(),
                                   [&](const QLabel *label) {
                                       return label->isVisibleTo(&pane) && label->text() == *first->resultMessage();
                                   }),
                     1);
        }
    }
};

QTEST_MAIN(TestProgress)
#include "tst_ui_progress.moc"
