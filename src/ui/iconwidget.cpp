#include "ui/iconwidget.h"

#include <QEvent>
#include <QPainter>

IconWidget::IconWidget(Icon icon, qreal scale, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_scale(scale)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconWidget::setIcon(Icon icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    update();
}

void IconWidget::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize IconWidget::sizeHint() const
{
    const int side = Icons::side(this, m_scale);
    return {side, side};
}

void IconWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void IconWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor color = m_color.isValid() ? m_color : palette().color(foregroundRole());
    Icons::paint(&painter, QRectF(rect()), m_icon, color);
}
