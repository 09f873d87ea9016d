#include "ui/screensheader.h"

#include "discovery/discovery.h"
#include "models/screenlistmodel.h"
#include "setup/setupmodel.h"
#include "ui/icons.h"
#include "ui/iconwidget.h"
#include "ui/spinner.h"
#include "ui/textstyles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace TextStyles;

ScreensHeader::ScreensHeader(SetupModel *model, ScreenListModel *list, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_list(list)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_heading = plainLabel(tr("Screens on this network"), Style::headline, this);
    // Long in German at a large font: a second line rather than cut off.
    m_heading->setWordWrap(true);
    row->addWidget(m_heading, 1);
    m_spinner = new Spinner(0.75, this);
    m_searching = plainLabel(tr("Searching…"), Style::caption, this);
    makeSecondary(m_searching);
    m_adbMissingIcon = new IconWidget(Icon::warningTriangle, 0.75, this);
    m_adbMissing = plainLabel(tr("adb not found"), Style::caption, this);
    row->addWidget(m_spinner);
    row->addWidget(m_searching);
    row->addWidget(m_adbMissingIcon);
    row->addWidget(m_adbMissing);
    stack->addLayout(row);

    m_adbWarning = plainLabel(QString(), Style::caption, this);
    m_adbWarning->setWordWrap(true);
    stack->addWidget(m_adbWarning);
    // An adb too old for Wi-Fi: another one is chosen in the preferences, where it is checked.
    m_oldAdbChoose = new QPushButton(tr("Choose adb…"), this);
    m_oldAdbChoose->setAccessibleName(tr("Choose another adb"));
    connect(m_oldAdbChoose, &QPushButton::clicked, this, &ScreensHeader::chooseAdbRequested);
    stack->addWidget(m_oldAdbChoose, 0, Qt::AlignLeft);
    // Finding screens goes on with less: the desktop's browser is silent, or adb keeps failing
    // to list (the list then shows what it last saw).
    m_notice = plainLabel(QString(), Style::caption, this);
    m_notice->setWordWrap(true);
    m_notice->setAccessibleName(tr("Finding screens"));
    stack->addWidget(m_notice);

    m_summaryRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_summaryRow->setSpacing(6);
    m_summary = plainLabel(QString(), Style::callout, this);
    m_summary->setAccessibleName(tr("Summary"));
    m_summary->setWordWrap(true);
    m_summaryRow->addWidget(m_summary, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    m_summaryRow->addLayout(buttons);
    // Beside "Set up all", the route for screens that adb never sees: the setup wizard of a
    // factory-fresh screen scans a code.
    m_enroll = new QPushButton(tr("Enroll with QR code…"), this);
    m_enroll->setAccessibleName(tr("Enroll new screens with a QR code"));
    m_enroll->setToolTip(tr("A code for factory-fresh screens to scan on their welcome screen; no adb needed (Ctrl+E)"));
    connect(m_enroll, &QPushButton::clicked, this, &ScreensHeader::enrollmentRequested);
    buttons->addWidget(m_enroll);
    m_setUpAll = new QPushButton(tr("Set up all"), this);
    m_setUpAll->setAccessibleName(m_setUpAll->text());
    connect(m_setUpAll, &QPushButton::clicked, this, &ScreensHeader::setUpAllRequested);
    buttons->addWidget(m_setUpAll);
    stack->addLayout(m_summaryRow);
    m_setUpAllNote = plainLabel(QString(), Style::caption, this);
    m_setUpAllNote->setWordWrap(true);
    makeSecondary(m_setUpAllNote);
    stack->addWidget(m_setUpAllNote);

    connect(m_model->discovery(), &Discovery::adbWarningChanged, this, &ScreensHeader::showAdbState);
    connect(m_model->adbChoice(), &AdbChoice::pathChanged, this, &ScreensHeader::showAdbState);
    connect(m_model->discovery(), &Discovery::noticeChanged, this, &ScreensHeader::showAdbState);
    connect(m_list, &ScreenListModel::summaryChanged, this, &ScreensHeader::showSummary);
    // The spinner turns while the list changes; once it has stood still for a while the
    // search goes on, but nothing moves in the corner of the operator's eye.
    m_quiet = new QTimer(this);
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(std::chrono::seconds(30));
    connect(m_quiet, &QTimer::timeout, this, [this] { m_spinner->setPaused(true); });
    connect(m_model->discovery(), &Discovery::screensChanged, this, [this] {
        m_spinner->setPaused(false);
        m_quiet->start();
    });
    m_quiet->start();

    showAdbState();
    applyColors();
}

void ScreensHeader::setQuietAfter(std::chrono::milliseconds quiet)
{
    m_quiet->setInterval(quiet);
    m_quiet->start();
}

void ScreensHeader::showAdbState()
{
    const bool found = m_model->adbChoice()->path().has_value();
    m_spinner->setVisible(found);
    m_searching->setVisible(found);
    m_adbMissingIcon->setVisible(!found);
    m_adbMissing->setVisible(!found);
    m_adbWarning->setText(m_model->discovery()->adbWarning());
    m_adbWarning->setVisible(!m_model->discovery()->adbWarning().isEmpty());
    m_oldAdbChoose->setVisible(found && !m_model->discovery()->adbWarning().isEmpty());
    m_notice->setText(m_model->discovery()->notice());
    m_notice->setVisible(found && !m_notice->text().isEmpty());
    showSummary();
}

void ScreensHeader::showSummary()
{
    // Says where the listed screens are: attached by USB, on the network, or both.
    bool usb = false;
    bool network = false;
    for (int i = 0; i < m_list->rowCount(); ++i)
        (m_list->index(i).data(ScreenListModel::IsUSBRole).toBool() ? usb : network) = true;
    m_heading->setText(usb && network ? tr("Screens on USB and this network")
                       : usb          ? tr("Screens on USB")
                                      : tr("Screens on this network"));
    m_summary->setText(m_list->summary());
    m_summary->setVisible(m_list->rowCount() > 0);
    arrangeSummaryRow();
    const bool canSetUpAll = m_list->canSetUpAll();
    if (!canSetUpAll && window()->focusWidget() == m_setUpAll)
        Q_EMIT setUpAllLosesFocus();
    m_setUpAll->setEnabled(canSetUpAll);
    m_setUpAll->setToolTip(m_list->setUpAllToolTip());
    showNote();
}

void ScreensHeader::arrangeSummaryRow()
{
    // The buttons beside the summary while the three fit on one line at their full width; below
    // it, at the right, where they do not (a narrow pane, a large font, a longer language), so
    // that neither the summary nor a button's text is ever cut.
    const int spacing = m_summaryRow->spacing();
    int needed = 0;
    for (QWidget *button : {static_cast<QWidget *>(m_enroll), static_cast<QWidget *>(m_setUpAll)})
        needed += button->sizeHint().width() + spacing;
    if (m_summary->isVisibleTo(this)) {
        const QMargins margins = m_summary->contentsMargins();
        needed += m_summary->fontMetrics().horizontalAdvance(m_summary->text()) + margins.left() + margins.right() + 1;
    }
    const QBoxLayout::Direction direction = needed > width() && m_summary->isVisibleTo(this)
                                                ? QBoxLayout::TopToBottom
                                                : QBoxLayout::LeftToRight;
    if (m_summaryRow->direction() == direction)
        return;
    m_summaryRow->setDirection(direction);
    updateGeometry();
    // The pane sits in a scroll area, which sizes it only when asked: a second line must not
    // squeeze the buttons into the height of one.
    for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(above)) {
            QCoreApplication::postEvent(scroll, new QEvent(QEvent::LayoutRequest));
            break;
        }
    }
}

void ScreensHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeSummaryRow();
}

void ScreensHeader::showNote()
{
    // The note comes or goes only between runs, as a line that appears or vanishes moves the
    // list under the pointer. While runs go on it keeps its place: it says what is true now,
    // or stands empty where it was.
    const QString note = m_list->setUpAllNote();
    QSizePolicy policy = m_setUpAllNote->sizePolicy();
    const bool between = m_model->runQueue()->unfinishedRunCount() == 0;
    if (!between && !m_setUpAllNote->isVisibleTo(this) && !policy.retainSizeWhenHidden())
        return;
    policy.setRetainSizeWhenHidden(!between);
    m_setUpAllNote->setSizePolicy(policy);
    if (between || !note.isEmpty())
        m_setUpAllNote->setText(note);
    m_setUpAllNote->setVisible(!note.isEmpty());
}

void ScreensHeader::applyColors()
{
    const QColor red = Colors::red(palette());
    m_adbMissingIcon->setColor(red);
    Colors::setForeground(m_adbMissing, red);
    Colors::setForeground(m_adbWarning, red);
    Colors::setForeground(m_notice, red);
}

void ScreensHeader::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A switch between light and dark: the fixed warning red has a variant for each.
    if (event->type() == QEvent::PaletteChange && m_adbMissing)
        applyColors();
    if (event->type() == QEvent::FontChange && m_summaryRow)
        arrangeSummaryRow();
}
