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
    questionCircle,    // a question asked in a message box
    infoCircle,        // information in a message box
    moreRight,         // a menu bar too narrow for its menus: the rest
};

namespace Icons {
// Draws the icon to fill rect (kept square and centred) in color.
void paint(QPainter *painter, const QRectF &rect, Icon icon, const QColor &color);

// The symbol as an icon, sharp at any size and device pixel ratio.
QIcon icon(Icon icon, const QColor &color);

// The application's own icon, built in (the desktop finds the installed one through the
// launcher entry).
QIcon application();

// A symbol's side in pixels: `scale` times the height of `widget`'s text, so that symbols
// grow with the operator's font instead of shrinking beside it.
int side(const QWidget *widget, qreal scale);
} // namespace Icons

