#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

class QPainter;

// The few symbols the window needs, drawn as vector paths: no icon theme is present on a
// fresh machine, and paths stay sharp at any device pixel ratio.
enum class Icon {
    cableConnector,    // a screen attached by USB
    tv,                // a screen on the network
    warningTriangle,   // adb not found
    circle,            // step pending
    checkCircle,       // step done
    exclamationCircle, // step finished with a warning
    xCircle,           // step failed
    minusCircle,       // step stopped by a cancel
};

namespace Icons {
// Draws the icon to fill rect (kept square and centred) in color.
void paint(QPainter *painter, const QRectF &rect, Icon icon, const QColor &color);

// The application's own icon: the installed theme's copy, else the one built in.
QIcon application();
} // namespace Icons

// One icon at a fixed size; its colour follows the widget's WindowText unless set.
class IconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IconWidget(Icon icon, int size = 16, QWidget *parent = nullptr);

    Icon icon() const { return m_icon; }
    void setIcon(Icon icon);
    void setColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Icon m_icon;
    int m_size;
    QColor m_color;
};
