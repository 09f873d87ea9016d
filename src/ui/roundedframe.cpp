#include "ui/roundedframe.h"

#include <QPainter>
#include <QPainterPath>

RoundedFrame::RoundedFrame(QWidget *parent)
    : QWidget(parent)
{
}

void RoundedFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, palette().color(QPalette::Base));
}
