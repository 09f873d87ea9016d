#include "ui/screenlistpane.h"

#include "discovery/screennames.h"
#include "models/screenlistmodel.h"
#include "setup/setupmodel.h"
#include "ui/appsourcebox.h"
#include "ui/instructionsbox.h"
#include "ui/noadbpanel.h"
#include "ui/screenrow.h"
#include "ui/screensheader.h"
#include "ui/stopquestion.h"
#include "ui/textstyles.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TextStyles;

namespace {

// Between the pane's parts; closer on a window too short for the list.
constexpr int roomySpacing = 14;
constexpr int tightSpacing = 8;

} // namespace

QString ScreenListPane::emptyHint()
{
    return tr("No screens found yet.\nOpen \"Pair device with pairing code\" on the screen.");
}

ScreenListPane::ScreenListPane(SetupModel *model, RunSelection *selection, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_selection(selection)
    , m_list(new ScreenListModel(model, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(roomySpacing);

    m_title = plainLabel(tr("Tessary Setup"), Style::title, this, true);
    layout->addWidget(m_title);
    m_instructions = new InstructionsBox(this);
    connect(m_instructions, &InstructionsBox::foldRequested, this, [this](bool folded) {
        m_model->setInstructionsFolded(folded);
        fitToRoom();
    });
    layout->addWidget(m_instructions);
    m_appSource = new AppSourceBox(model, this);
    layout->addWidget(m_appSource);
    m_header = new ScreensHeader(model, m_list, this);
    connect(m_header, &ScreensHeader::setUpAllRequested, this, &ScreenListPane::setUpAll);
    connect(m_header, &ScreensHeader::setUpAllLosesFocus, this, &ScreenListPane::keepFocusOnSelection);
    connect(m_header, &ScreensHeader::chooseAdbRequested, this, &ScreenListPane::preferencesRequested);
    connect(m_header, &ScreensHeader::enrollmentRequested, this, &ScreenListPane::enrollmentRequested);
    layout->addWidget(m_header);
    layout->addWidget(buildScreenList(), 1);

    m_manualButton = new QPushButton(tr("Enter IP address manually…"), this);
    m_manualButton->setAccessibleName(m_manualButton->text());
    m_qrButton = new QPushButton(tr("Pair with QR code…"), this);
    m_qrButton->setAccessibleName(m_qrButton->text());
    m_manualButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    m_qrButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(m_manualButton, &QPushButton::clicked, this, &ScreenListPane::manualEntryRequested);
    connect(m_qrButton, &QPushButton::clicked, this, &ScreenListPane::qrPairingRequested);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_manualButton);
    buttons->addWidget(m_qrButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_model->discovery(), &Discovery::adbWarningChanged, this, &ScreenListPane::showListState);
    connect(m_model->adbChoice(), &AdbChoice::pathChanged, this, &ScreenListPane::showListState);
    // The rows are the list model's: added, removed or changed there, drawn here.
    connect(m_list, &QAbstractItemModel::rowsInserted, this, &ScreenListPane::showScreens);
    connect(m_list, &QAbstractItemModel::rowsRemoved, this, &ScreenListPane::showScreens);
    connect(m_list, &QAbstractItemModel::modelReset, this, &ScreenListPane::showScreens);
    connect(m_list, &QAbstractItemModel::dataChanged, this, &ScreenListPane::showRuns);
    connect(m_list, &ScreenListModel::summaryChanged, this, &ScreenListPane::fitToRoom);
    connect(m_selection, &RunSelection::selectedRunChanged, this, &ScreenListPane::showRuns);
    fitToRoom();
    showScreens();
}

int ScreenListPane::heightForEveryRow() const
{
    // The pane as it stands, with what the list lacks to show its rows whole (what its scroll
    // bar would scroll; without one, less what it has spare), the title shown and the steps open.
    const int hidden = m_listScroll->verticalScrollBar()->maximum();
    const int listWhole = m_listScroll->widget()->sizeHint().height() + 2 * m_listScroll->frameWidth();
    int height = this->height() + (hidden > 0 ? hidden : std::min(0, listWhole - m_listScroll->height()));
    if (m_instructions->isFolded())
        height += m_instructions->stepsHeight();
    if (!m_title->isVisibleTo(this))
        height += m_title->sizeHint().height() + roomySpacing;
    // The gaps between the pane's parts (title, steps, app, header, list, buttons), roomy.
    const int gaps = m_title->isVisibleTo(this) ? 5 : 4;
    return height + gaps * (roomySpacing - layout()->spacing());
}

bool ScreenListPane::event(QEvent *event)
{
    // Laid out anew (rows came or went, the font changed): what fits may have changed too.
    if (event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, &ScreenListPane::fitToRoom);
    return QWidget::event(event);
}

bool ScreenListPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        m_resized = true;
        fitToRoom();
        m_resized = false;
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenListPane::showEvent(QShowEvent *event)
{
    // The pane sits in a scroll area's viewport, whose height is the room there is.
    if (parentWidget() && parentWidget() != m_watchedViewport) {
        if (m_watchedViewport)
            m_watchedViewport->removeEventFilter(this);
        m_watchedViewport = parentWidget();
        m_watchedViewport->installEventFilter(this);
    }
    QWidget::showEvent(event);
    fitToRoom();
}

void ScreenListPane::fitToRoom()
{
    // The operator's own choice wins; without one the steps fold once a screen is set up, and
    // while the window is too short to show every screen's row with them open (a small or
    // enlarged desktop), so that a stack of screens is in view without scrolling. Shorter
    // still, the pane's title goes (the window's title bar says it too) and its parts close up.
    // While runs go on the list stays where it is under the pointer: the steps fold or open by
    // themselves only between runs, or when the operator resizes the window.
    const int room = parentWidget() ? parentWidget()->height() : height();
    const int needed = heightForEveryRow();
    const bool measured = m_list->rowCount() > 0 && isVisible();
    const bool settled = m_model->runQueue()->unfinishedRunCount() == 0 || m_resized;
    const bool folded = m_model->instructionsFolded().value_or(
        settled ? m_list->anyScreenSetUp() || (measured && room < needed) : m_instructions->isFolded());
    const int neededFolded = needed - (folded ? m_instructions->stepsHeight() : 0);
    m_instructions->setFolded(folded);
    const bool tight = measured && room < neededFolded;
    m_title->setVisible(!tight);
    // Setting it lays the pane out anew, which calls this again: only a change may.
    if (const int spacing = tight ? tightSpacing : roomySpacing; layout()->spacing() != spacing)
        layout()->setSpacing(spacing);
}

QWidget *ScreenListPane::buildScreenList()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *scroll = new QScrollArea(area);
    m_listScroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAccessibleName(tr("Screens"));
    // The rows' buttons take focus; the area itself would only be an extra Tab stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *rows = new QWidget(scroll);
    rows->setBackgroundRole(QPalette::Base);
    rows->setAutoFillBackground(true);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 4, 0, 4);
    m_rowsLayout->setSpacing(0);
    m_noAdbPanel = new NoAdbPanel(m_model, rows);
    m_rowsLayout->addWidget(m_noAdbPanel);
    m_rowsLayout->addStretch();
    scroll->setWidget(rows);
    // Room for a few rows even when the pane scrolls as a whole.
    scroll->setMinimumHeight(3 * (QFontMetrics(TextStyles::font(Style::body)).height() * 2 + 10));
    grid->addWidget(scroll, 0, 0);

    m_emptyHint = plainLabel(emptyHint(), Style::body, area);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setContentsMargins(12, 0, 12, 0);
    makeSecondary(m_emptyHint);
    m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(m_emptyHint, 0, 0, Qt::AlignCenter);
    return area;
}

void ScreenListPane::showListState()
{
    m_emptyHint->setVisible(m_model->adbChoice()->path() && m_list->rowCount() == 0);
    showRuns();
    updateTabOrder();
}

void ScreenListPane::showScreens()
{
    // Rows are kept by screen id, so a refreshed list keeps the focused row and button.
    QHash<QString, ScreenRow *> previous = std::move(m_rows);
    m_rows.clear();
    for (ScreenRow *row : std::as_const(m_rowOrder))
        m_rowsLayout->removeWidget(row);
    m_rowOrder.clear();

    for (int i = 0; i < m_list->rowCount(); ++i) {
        const QString id = m_list->index(i).data(ScreenListModel::ScreenIdRole).toString();
        ScreenRow *row = previous.take(id);
        if (!row) {
            row = new ScreenRow(m_rowsLayout->parentWidget());
            connect(row->setUpButton(), &QPushButton::clicked, this, [this, row] {
                // The row acted on is the row shown, whatever was selected before.
                selectRow(row);
                if (const std::optional<Screen> screen = m_model->discovery()->screen(row->screenId()))
                    Q_EMIT setUpRequested(*screen);
            });
            row->onClick = [this, row] { selectRow(row); };
            row->onMove = [this, row](int step) {
                const qsizetype index = m_rowOrder.indexOf(row) + step;
                if (index >= 0 && index < m_rowOrder.size())
                    m_rowOrder[index]->setFocus(Qt::TabFocusReason);
            };
            row->onCancel = [this, row] { askToCancel(row->screenId()); };
            row->onIdentify = [this, row] { identify(row); };
            row->onMenu = [this, row](const QPoint &at) { showRowMenu(row, at); };
        }
        m_rowsLayout->insertWidget(int(m_rowOrder.size()), row);
        // Layouts show new children only from the event loop; the row is ready now.
        row->show();
        m_rowOrder << row;
        m_rows.insert(id, row);
    }
    qDeleteAll(previous);
    showListState();
}

void ScreenListPane::selectRow(ScreenRow *row)
{
    // The right pane follows the row: its newest run, or nothing for a screen without one.
    m_selection->selectScreen(row->screenId());
    showRuns();
}

QString ScreenListPane::identifyText() { return tr("Identify"); }

void ScreenListPane::identify(ScreenRow *row)
{
    const std::optional<Screen> screen = m_model->discovery()->screen(row->screenId());
    if (!screen || !m_list->whyNotIdentify(row->screenId()).isEmpty())
        return;
    // The right pane shows the screen, where its commands and their answers appear.
    if (m_model->identifier()->identify(*screen, ScreenNames::distinct(*screen, m_model->discovery()->screens())))
        selectRow(row);
}

void ScreenListPane::showRowMenu(ScreenRow *row, const QPoint &at)
{
    auto *menu = new QMenu(row);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *identifyAction = menu->addAction(identifyText(), this, [this, row] { identify(row); });
    identifyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    const QString whyNot = m_list->whyNotIdentify(row->screenId());
    identifyAction->setEnabled(whyNot.isEmpty());
    identifyAction->setToolTip(whyNot.isEmpty() ? tr("The screen shows a notification, or lights up") : whyNot);
    menu->setToolTipsVisible(true);
    QPushButton *setUp = row->setUpButton();
    if (setUp->isVisible()) {
        QAction *setUpAction = menu->addAction(setUp->text(), setUp, &QPushButton::click);
        setUpAction->setEnabled(setUp->isEnabled());
    }
    menu->popup(at);
}

void ScreenListPane::askToCancel(const QString &screenId)
{
    StopQuestion::ask(m_model->runQueue()->latestRun(screenId), this);
}

void ScreenListPane::showRuns()
{
    // A button disabled by its own run would hand the focus on down the Tab chain, to another
    // screen that a second Space or Return would start: the row keeps it instead.
    QWidget *focused = window()->focusWidget();
    for (qsizetype i = 0; i < m_rowOrder.size(); ++i) {
        ScreenRow *row = m_rowOrder[i];
        if (focused == row->setUpButton() && !m_list->index(int(i)).data(ScreenListModel::EnabledRole).toBool())
            row->setFocus(Qt::OtherFocusReason);
    }
    for (qsizetype i = 0; i < m_rowOrder.size(); ++i) {
        ScreenRow *row = m_rowOrder[i];
        row->showRow(m_list->index(int(i)));
        row->setSelected(row->screenId() == m_selection->selectedScreenId());
    }

    const QString manualReason = m_list->whyNotManualEntry();
    const QString qrReason = m_list->whyNotQrPairing();
    m_manualButton->setEnabled(manualReason.isEmpty());
    m_qrButton->setEnabled(qrReason.isEmpty());
    m_manualButton->setToolTip(manualReason.isEmpty() ? tr("Type a screen's addresses by hand (Ctrl+M)") : manualReason);
    m_qrButton->setToolTip(qrReason.isEmpty() ? tr("Show a code for a screen to scan (Ctrl+R)") : qrReason);
    m_header->showSummary();
}

void ScreenListPane::setUpAll()
{
    const QList<Screen> screens = m_list->screensToSetUpAll();
    if (!screens.isEmpty())
        Q_EMIT setUpAllRequested(screens);
}

void ScreenListPane::keepFocusOnSelection()
{
    // "Set up all" is disabled by the runs it started: the focus goes to the selected row (the
    // first one without a selection), never to a row the right pane does not show.
    ScreenRow *row = m_rows.value(m_selection->selectedScreenId());
    if (!row && !m_rowOrder.isEmpty())
        row = m_rowOrder.first();
    if (row)
        row->setFocus(Qt::OtherFocusReason);
}

void ScreenListPane::updateTabOrder()
{
    // Rows come and go after the buttons below them exist; keep the chain in layout order.
    QList<QWidget *> chain{m_instructions->toggle()};
    chain << m_appSource->tabChain() << m_header->enrollButton() << m_header->setUpAllButton();
    for (ScreenRow *row : std::as_const(m_rowOrder))
        chain << row << row->setUpButton();
    chain << m_manualButton << m_qrButton;
    if (!m_model->adbChoice()->path()) {
        for (QWidget *control : m_noAdbPanel->tabChain())
            chain.insert(chain.indexOf(m_manualButton), control);
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QPushButton *ScreenListPane::setUpButton(const QString &screenId) const
{
    ScreenRow *row = m_rows.value(screenId);
    return row ? row->setUpButton() : nullptr;
}

ElidedLabel *ScreenListPane::statusLine(const QString &screenId) const
{
    ScreenRow *row = m_rows.value(screenId);
    return row ? row->statusLabel() : nullptr;
}

QWidget *ScreenListPane::row(const QString &screenId) const
{
    return m_rows.value(screenId);
}

ElidedLabel *ScreenListPane::nameLine(const QString &screenId) const
{
    ScreenRow *row = m_rows.value(screenId);
    return row ? row->nameLabel() : nullptr;
}

ElidedLabel *ScreenListPane::identityLine(const QString &screenId) const
{
    ScreenRow *row = m_rows.value(screenId);
    return row ? row->identityLabel() : nullptr;
}

QStringList ScreenListPane::rowOrder() const
{
    QStringList ids;
    for (ScreenRow *row : m_rowOrder)
        ids << row->screenId();
    return ids;
}

QToolButton *ScreenListPane::instructionsToggle() const
{
    return m_instructions->toggle();
}

QWidget *ScreenListPane::instructions() const
{
    return m_instructions->steps();
}

QPushButton *ScreenListPane::enrollButton() const { return m_header->enrollButton(); }

QPushButton *ScreenListPane::setUpAllButton() const
{
    return m_header->setUpAllButton();
}

QLabel *ScreenListPane::summaryLine() const
{
    return m_header->summaryLine();
}

QLabel *ScreenListPane::setUpAllNote() const
{
    return m_header->setUpAllNote();
}
