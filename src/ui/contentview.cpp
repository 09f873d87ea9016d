#include "ui/contentview.h"

#include "base/messages.h"
#include "discovery/manualentry.h"
#include "discovery/screenstatus.h"
#include "run/qrpairingwatcher.h"
#include "setup/setupmodel.h"
#include "ui/appsourcebox.h"
#include "ui/enrollmentdialog.h"
#include "ui/historysheet.h"
#include "ui/keyboardsupport.h"
#include "ui/manualsheet.h"
#include "ui/pairsheet.h"
#include "ui/progresspane.h"
#include "ui/qrpairsheet.h"
#include "ui/screenlistpane.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace {

// The designed pane widths and window size, kept whenever the screen has room.
constexpr int leftMinimum = 380;
constexpr int leftIdeal = 420;
constexpr int rightMinimum = 420;
constexpr QSize roomyMinimum(880, 620);

QScrollArea *paneScroller(QWidget *pane, QWidget *parent)
{
    // When the window is short of room the pane scrolls rather than clipping its content.
    auto *scroll = new QScrollArea(parent);
    scroll->setWidget(pane);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return scroll;
}

int scrollBarWidth(const QScrollArea *scroll)
{
    return scroll->verticalScrollBar()->sizeHint().width();
}

} // namespace

ContentView::ContentView(SetupModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_selection(new RunSelection(model, this))
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_left(new ScreenListPane(model, m_selection))
    , m_right(new ProgressPane(model, m_selection))
    , m_leftScroll(paneScroller(m_left, m_splitter))
    , m_rightScroll(paneScroller(m_right, m_splitter))
    , m_qrPatience(QrPairingWatcher::defaultPatience)
{
    KeyboardSupport::install();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    m_left->setMinimumWidth(std::max(leftMinimum, m_left->minimumSizeHint().width()));
    m_right->setMinimumWidth(std::max(rightMinimum, m_right->minimumSizeHint().width()));
    m_splitter->addWidget(m_leftScroll);
    m_splitter->addWidget(m_rightScroll);
    m_splitter->setChildrenCollapsible(false);
    // Both panes share extra width; the left one stops at a comfortable reading width.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    const int readable = fontMetrics().averageCharWidth() * 90;
    m_leftScroll->setMaximumWidth(std::max(readable, m_left->minimumWidth() + scrollBarWidth(m_leftScroll)));
    fitTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    m_splitter->setSizes({std::max(leftIdeal, m_leftScroll->minimumWidth()), 600});

    connect(m_left, &ScreenListPane::setUpRequested, this, &ContentView::setUpScreen);
    connect(m_left, &ScreenListPane::setUpAllRequested, this, [this](const QList<Screen> &screens) {
        // Attached screens only: none of them asks for a code.
        whenApkChosen([this, screens] {
            // The operator's choice of row stays; with none, the first screen started is shown.
            const bool noneChosen = m_selection->selectedScreenId().isEmpty();
            m_selection->setFollowsNewRuns(false);
            ProvisioningRun *first = nullptr;
            for (const Screen &screen : screens) {
                ProvisioningRun *run = m_model->setUp(screen, QString(), std::nullopt, std::nullopt);
                if (!first)
                    first = run;
            }
            m_selection->setFollowsNewRuns(true);
            if (noneChosen && first && m_selection->selectedScreenId().isEmpty())
                m_selection->selectRun(first);
        });
    });
    connect(m_left, &ScreenListPane::manualEntryRequested, this, &ContentView::openManualSheet);
    connect(m_left, &ScreenListPane::qrPairingRequested, this, &ContentView::openQrPairSheet);
    connect(m_right, &ProgressPane::historyRequested, this, &ContentView::openHistorySheet);
    connect(m_left, &ScreenListPane::enrollmentRequested, this, &ContentView::openEnrollmentDialog);
}

QSize ContentView::comfortableSize() const
{
    const int width = m_left->minimumWidth() + scrollBarWidth(m_leftScroll) + m_splitter->handleWidth()
                      + m_right->minimumWidth() + scrollBarWidth(m_rightScroll);
    const int height = std::max(m_left->minimumSizeHint().height(), m_right->minimumSizeHint().height());
    return QSize(width, height).expandedTo(roomyMinimum);
}

void ContentView::fitTo(const QSize &available)
{
    const int leftNeed = m_left->minimumWidth() + scrollBarWidth(m_leftScroll);
    const int rightNeed = m_right->minimumWidth() + scrollBarWidth(m_rightScroll);
    const int room = available.width() - m_splitter->handleWidth();
    int left = leftNeed;
    int right = rightNeed;
    // Too narrow even for the panes' minimums: both give way in proportion and scroll sideways.
    if (room < leftNeed + rightNeed) {
        left = std::max(1, room * leftNeed / (leftNeed + rightNeed));
        right = std::max(1, room - left);
    }
    m_leftScroll->setMinimumWidth(left);
    m_rightScroll->setMinimumWidth(right);
    // Heights never force the window taller than the screen: the panes scroll instead.
    m_leftScroll->setMinimumHeight(0);
    m_rightScroll->setMinimumHeight(0);
}

namespace {
// A closed sheet lingers until its deferred deletion runs; it is not open any more.
template<typename Sheet>
Sheet *ifOpen(const QPointer<Sheet> &sheet)
{
    return sheet && sheet->isVisible() ? sheet.data() : nullptr;
}
} // namespace

PairSheet *ContentView::pairSheet() const { return ifOpen(m_pairSheet); }
ManualSheet *ContentView::manualSheet() const { return ifOpen(m_manualSheet); }
QrPairSheet *ContentView::qrPairSheet() const { return ifOpen(m_qrSheet); }
HistorySheet *ContentView::historySheet() const { return ifOpen(m_historySheet); }
EnrollmentDialog *ContentView::enrollmentDialog() const { return ifOpen(m_enrollmentDialog); }

bool ContentView::sheetOpen() const
{
    return pairSheet() || manualSheet() || qrPairSheet() || historySheet();
}

void ContentView::whenApkChosen(std::function<void()> start)
{
    if (m_model->apkSource() == ApkSource::localFile && !m_model->localApk()) {
        m_left->appSource()->chooseApk(std::move(start));
        return;
    }
    start();
}

void ContentView::setUpScreen(const Screen &screen)
{
    whenApkChosen([this, screen] {
        if (ScreenStatus::needsPairingCode(screen))
            openPairSheet(screen);
        else
            m_model->setUp(screen, QString(), std::nullopt, std::nullopt);
    });
}

void ContentView::openPairSheet(const Screen &screen)
{
    if (sheetOpen())
        return;
    m_pairSheet = new PairSheet(screen, window());
    connect(m_pairSheet, &PairSheet::started, m_model, [this, screen](const QString &code) {
        if (ProvisioningRun *run = m_model->setUp(screen, code, std::nullopt, std::nullopt))
            watchPairing(run, code);
    });
    m_pairSheet->open();
}

void ContentView::reopenPairSheet(const Screen &screen, const QString &code, const QString &failure)
{
    if (sheetOpen())
        return;
    openPairSheet(screen);
    m_pairSheet->showFailure(failure, code);
}

void ContentView::watchPairing(ProvisioningRun *run, const QString &code)
{
    connect(run, &ProvisioningRun::finished, this, [this, run, code] {
        // Only a refused code brings the sheet back; a screen that did not answer needs the
        // operator at the screen, not a retyped code.
        if (run->failureReason() == Reason::wrongCode) {
            // The sheet is about this run's screen: show that run behind it.
            m_selection->selectRun(run);
            reopenPairSheet(run->screen(), code, Messages::pairingFailed());
        }
    });
}

void ContentView::openManualSheet()
{
    if (sheetOpen())
        return;
    whenApkChosen([this] {
        if (sheetOpen())
            return;
        m_manualSheet = new ManualSheet(window());
        if (m_lastManualEntry)
            m_manualSheet->setValues(m_lastManualEntry->at(0), m_lastManualEntry->at(1), m_lastManualEntry->at(2));
        connect(m_manualSheet, &ManualSheet::started, this,
                [this](const QString &pair, const QString &code, const QString &address) {
                    const ManualEntry::Request request = ManualEntry::fromTypedAddresses(pair, code, address);
                    ProvisioningRun *run =
                        m_model->setUp(request.screen, request.code, request.pairAddress, request.connectAddress);
                    if (!run)
                        return;
                    // Kept until the run succeeds: a retry after a failure needs no retyping.
                    m_lastManualEntry = QStringList{pair, code, address};
                    connect(run, &ProvisioningRun::finished, this, [this, run] {
                        if (run->succeeded())
                            m_lastManualEntry.reset();
                    });
                });
        m_manualSheet->open();
    });
}

void ContentView::openQrPairSheet()
{
    if (sheetOpen())
        return;
    whenApkChosen([this] {
        if (sheetOpen())
            return;
        m_qrSheet = new QrPairSheet(m_model, window(), m_qrPatience);
        m_qrSheet->open();
    });
}

void ContentView::openEnrollmentDialog()
{
    // One that was closed lingers until its deferred deletion: a new one takes its place.
    if (EnrollmentDialog *open = enrollmentDialog()) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (sheetOpen())
        return;
    whenApkChosen([this] {
        if (sheetOpen() || enrollmentDialog())
            return;
        m_enrollmentDialog = new EnrollmentDialog(m_model, window());
        m_enrollmentDialog->setAttribute(Qt::WA_DeleteOnClose);
        m_enrollmentDialog->show();
    });
}

void ContentView::openHistorySheet()
{
    if (sheetOpen())
        return;
    m_historySheet = new HistorySheet(SetupModel::historyFile(), window());
    m_historySheet->open();
}
