#include "ui/resultbanner.h"

#include "ui/textstyles.h"

#include <QPainter>
#include <QPainterPath>

using namespace TextStyles;

ResultBanner::ResultBanner(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setContentsMargins(10, 10, 10, 10);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ResultBanner::setSuccess(bool success)
{
    m_success = success;
    update();
}

void ResultBanner::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor base = m_success ? Colors::green(palette()) : Colors::red(palette());
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        // A light tint vanishes on a dark window: darker themes get a stronger one.
        painter.fillPath(shape, Colors::tint(base, Colors::isDark(palette()) ? 0.28 : 0.15));
    }
    QLabel::paintEvent(event);
}
