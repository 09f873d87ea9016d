#pragma once

#include "ui/icons.h"

#include <QColor>
#include <QWidget>

// One icon, square, its side `scale` times the height of the widget's text; its colour
// follows the widget's WindowText unless set.
class IconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IconWidget(Icon icon, qreal scale = 1.0, QWidget *parent = nullptr);

    Icon icon() const { return m_icon; }
    void setIcon(Icon icon);
    void setColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Icon m_icon;
    qreal m_scale;
    QColor m_color;
};
