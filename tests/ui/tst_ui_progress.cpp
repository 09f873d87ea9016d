// The right pane: empty state, steps as a run moves, the result, Copy log and a log view
// that stays where the operator scrolled it.

#include "uirig.h"
#include "support/runprobe.h"

#include "support/testenvironment.h"
#include "ui/progresspane.h"
#include "ui/spinner.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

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
        ProgressPane pane(rig.model.get());
        pane.show();
        QVERIFY(visibleWithText(&pane, QStringLiteral("Progress")));
        QVERIFY(visibleWithText(&pane, ProgressPane::noStepsText));
        QVERIFY(!byAccessibleName(&pane, QStringLiteral("Copy log"))->isEnabled());
        QCOMPARE(pane.logView()->toPlainText(), QStringLiteral(" "));
    }

    // The run the pane shows; one that never starts when no run was asked for.
    static ProvisioningRun *shownRun(Rig &rig)
    {
        if (!rig.model->selectedRun())
            RunProbe::idleRun(*rig.model, lobby);
        return rig.model->selectedRun();
    }

    void stepsFollowTheRun()
    {
        Rig rig;
        ProgressPane pane(rig.model.get());
        pane.show();
        // setUp builds the steps at once; the run itself starts from the event loop.
        rig.model->setUp(lobby, QString(), std::nullopt, std::nullopt);
        QVERIFY(visibleWithText(&pane, QStringLiteral("Lobby")));
        QVERIFY(!visibleWithText(&pane, ProgressPane::noStepsText));
        for (const QString &title : Steps::titles())
            QVERIFY2(visibleWithText(&pane, title), qPrintable(title));
        QCOMPARE(runningSpinners(&pane), 0);

        RunProbe::setStep(rig.model->selectedRun(), Steps::pair, StepState::running);
        QCOMPARE(runningSpinners(&pane), 1);
        RunProbe::setStep(rig.model->selectedRun(), Steps::pair, StepState::done, QStringLiteral("Already paired"));
        QCOMPARE(runningSpinners(&pane), 0);
        QVERIFY(visibleWithText(&pane, QStringLiteral("Already paired")));

        // The run finds no connect port and fails: red banner with the message.
        QVERIFY(rig.waitForRunEnd());
        QVERIFY(rig.model->resultMessage());
        QVERIFY(!rig.model->resultIsSuccess());
        QVERIFY(visibleWithText(&pane, *rig.model->resultMessage()));
    }

    void copyLogReplacesClipboard()
    {
        Rig rig;
        ProgressPane pane(rig.model.get());
        pane.show();
        auto *copy = byAccessibleName(&pane, QStringLiteral("Copy log"));
        const QString log = numberedLines(0, 300);
        RunProbe::appendLog(shownRun(rig), log);
        QVERIFY(copy->isEnabled());

        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::mouseClick(copy, Qt::LeftButton);
        // The whole log, also what is scrolled out of view.
        QCOMPARE(QGuiApplication::clipboard()->text(), rig.model->log());
        QCOMPARE(pane.logView()->toPlainText(), rig.model->log());
    }

    void logKeepsScrollPosition_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("top") << "top";
        QTest::newRow("middle") << "middle";
        QTest::newRow("bottom") << "bottom";
    }

    void logKeepsScrollPosition()
    {
        QFETCH(QString, where);
        Rig rig;
        ProgressPane pane(rig.model.get());
        pane.resize(500, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        RunProbe::appendLog(shownRun(rig), numberedLines(0, 200));
        QScrollBar *bar = pane.logView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);

        const int position = where == QLatin1String("top") ? 0
                             : where == QLatin1String("middle") ? bar->maximum() / 2
                                                                 : bar->maximum();
        bar->setValue(position);
        const int oldMaximum = bar->maximum();
        for (int chunk = 0; chunk < 5; ++chunk)
            RunProbe::appendLog(shownRun(rig), numberedLines(200 + chunk * 40, 240 + chunk * 40));
        QCoreApplication::processEvents();
        QVERIFY(bar->maximum() > oldMaximum);
        QCOMPARE(bar->value(), position);
        QCOMPARE(pane.logView()->toPlainText(), rig.model->log());
    }
};

QTEST_MAIN(TestProgress)
#include "tst_ui_progress.moc"
