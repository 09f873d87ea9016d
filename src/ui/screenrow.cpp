#include "ui/screenrow.h"

#include "ui/elidedlabel.h"
#include "ui/icons.h"
#include "ui/iconwidget.h"
#include "ui/spinner.h"
#include "ui/textstyles.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace TextStyles;

ScreenRow::ScreenRow(QWidget *parent)
    : QWidget(parent)
    , m_icon(new IconWidget(Icon::tv, 1.15, this))
    , m_name(new ElidedLabel(this))
    , m_identity(new ElidedLabel(this))
    , m_spinner(new Spinner(0.65, this))
    , m_status(new ElidedLabel(this))
    , m_setUp(new QPushButton(ScreenListModel::setUpText(), this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(8);

    // A column as wide as the icon and a little more, so that names line up under each other.
    m_iconBox = new QWidget(this);
    fitIconBox();
    auto *iconLayout = new QHBoxLayout(m_iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(m_icon, 0, Qt::AlignCenter);
    layout->addWidget(m_iconBox);

    QFont nameFont = TextStyles::font(Style::body);
    nameFont.setWeight(QFont::Medium);
    m_name->setFont(nameFont);
    apply(m_identity, Style::caption);
    makeSecondary(m_identity);
    m_identity->setElideMode(Qt::ElideMiddle);
    // The identity takes what fitIdentity() allows it, the name the rest.
    m_identity->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_nameLine = new QHBoxLayout;
    m_nameLine->setSpacing(8);
    m_nameLine->addWidget(m_name, 1);
    m_nameLine->addWidget(m_identity, 0);
    apply(m_status, Style::caption);
    m_status->setElideMode(Qt::ElideRight);
    auto *statusLine = new QHBoxLayout;
    statusLine->setSpacing(4);
    statusLine->addWidget(m_spinner, 0, Qt::AlignVCenter);
    statusLine->addWidget(m_status, 1);
    m_spinner->hide();
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addLayout(m_nameLine);
    texts->addLayout(statusLine);
    // The texts give way to the button, however long the screen's name.
    layout->addLayout(texts, 1);

    layout->addWidget(m_setUp, 0, Qt::AlignVCenter);
    applyTone();
}

void ScreenRow::showRow(const QModelIndex &index)
{
    m_screenId = index.data(ScreenListModel::ScreenIdRole).toString();
    const QString label = index.data(ScreenListModel::LabelRole).toString();
    const bool usb = index.data(ScreenListModel::IsUSBRole).toBool();
    m_icon->setIcon(usb ? Icon::cableConnector : Icon::tv);
    m_icon->setAccessibleName(usb ? tr("USB") : tr("Network screen"));
    // Long names shorten in the middle; the whole name is in the tooltip.
    if (m_name->fullText() != label)
        m_name->setFullText(label);
    const QString identity = index.data(ScreenListModel::IdentityRole).toString();
    if (m_identity->fullText() != identity)
        m_identity->setFullText(identity);
    m_identity->setVisible(!identity.isEmpty());
    m_labelShared = index.data(ScreenListModel::LabelSharedRole).toBool();
    fitIdentity();
    m_canIdentify = index.data(ScreenListModel::CanIdentifyRole).toBool();
    QString tip = index.data(ScreenListModel::ToolTipRole).toString();
    if (m_canIdentify)
        tip += QLatin1Char('\n') + tr("Ctrl+I or right-click: Identify");
    setToolTip(tip);

    const QString status = index.data(ScreenListModel::StatusRole).toString();
    if (m_status->fullText() != status)
        m_status->setFullText(status);
    m_tone = index.data(ScreenListModel::ToneRole).value<ScreenListModel::Tone>();
    m_spinner->setVisible(m_tone == ScreenListModel::Tone::running);
    applyTone();

    const QString action = index.data(ScreenListModel::ActionRole).toString();
    m_setUp->setVisible(!action.isEmpty());
    m_setUp->setText(action);
    // Every row's button reads the same; the name tells them apart for screen readers.
    m_setUp->setAccessibleName(action + QLatin1Char(' ') + label);
    const bool enabled = index.data(ScreenListModel::EnabledRole).toBool();
    m_setUp->setEnabled(enabled);
    m_setUp->setToolTip(enabled ? action + QLatin1Char(' ') + label : index.data(ScreenListModel::WhyNotRole).toString());
    setAccessibleName(label);
    setAccessibleDescription(status);
}

void ScreenRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void ScreenRow::mousePressEvent(QMouseEvent *event)
{
    // The button takes its own clicks; the labels pass theirs on to the row.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void ScreenRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) {
        setFocus(Qt::MouseFocusReason);
        onClick();
    }
    QWidget::mouseReleaseEvent(event);
}

void ScreenRow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (onMove)
            onMove(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_setUp->isVisible() && m_setUp->isEnabled())
            m_setUp->click();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Escape:
        if (onCancel)
            onCancel();
        return;
    case Qt::Key_I:
        if (event->modifiers() == Qt::ControlModifier) {
            if (onIdentify)
                onIdentify();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ScreenRow::contextMenuEvent(QContextMenuEvent *event)
{
    if (onMenu)
        onMenu(event->globalPos());
}

void ScreenRow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    if (event->reason() != Qt::MouseFocusReason && onClick)
        onClick();
}

void ScreenRow::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ScreenRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The accent stands out from the list and from the tint at 3:1 at least, so the
    // selected row and the focus are seen in dark palettes as in light ones.
    const QColor accent = Colors::accent(palette());
    if (m_selected) {
        painter.fillRect(rect(), Colors::selectionFill(palette()));
        // The tint alone is too faint to tell: a bar at the row's start says it is selected.
        painter.fillRect(QRect(0, 0, std::max(4, fontMetrics().height() / 5), height()), accent);
    }
    if (hasFocus()) {
        QPen pen(accent);
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void ScreenRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitIdentity();
}

void ScreenRow::fitIdentity()
{
    // Where both fit, both are whole. Where they do not, screens of one name (panels of one
    // model) differ only in serial and port: the identity keeps up to two thirds of the line,
    // the name gives way. Otherwise the name is what the operator reads: the identity gives
    // way, down to a third of the line.
    const int line = m_nameLine->geometry().width() - m_nameLine->spacing();
    if (line <= 0)
        return;
    const int nameWidth = m_name->sizeHint().width();
    const int share = m_labelShared ? line * 2 / 3 : line / 3;
    m_identity->setMaximumWidth(std::max({1, share, line - nameWidth}));
}

void ScreenRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The failure red has a light and a dark variant.
    if (event->type() == QEvent::PaletteChange && m_status)
        applyTone();
    // A new font changes the name's width: the line is shared anew, or the name would be cut
    // to the width the old font needed.
    if (event->type() == QEvent::FontChange && m_iconBox) {
        fitIconBox();
        fitIdentity();
    }
}

void ScreenRow::fitIconBox()
{
    m_iconBox->setFixedWidth(m_icon->sizeHint().width() + 4);
}

void ScreenRow::applyTone()
{
    if (m_tone == ScreenListModel::Tone::failed)
        Colors::setForeground(m_status, Colors::red(palette()));
    else if (m_tone == ScreenListModel::Tone::cancelled)
        Colors::setForeground(m_status, Colors::cancelled(palette()));
    else
        makeSecondary(m_status);
}
