#include "ui/icons.h"

#include <QEvent>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <map>

namespace {

// All glyphs are drawn on a 20 x 20 grid and scaled to the target rect.
constexpr qreal grid = 20.0;

void filledCircleWithMark(QPainter *p, const QColor &color, const QPainterPath &mark)
{
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    p->drawEllipse(QRectF(1, 1, 18, 18));
    // The mark is punched out in white: the filled symbols read the same on any background.
    QPen pen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawPath(mark);
}

void drawExclamation(QPainter *p, qreal top, qreal bottom, qreal dot, const QColor &color, qreal width)
{
    p->setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p->drawLine(QPointF(10, top), QPointF(10, bottom));
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    p->drawEllipse(QPointF(10, dot), width * 0.6, width * 0.6);
}

} // namespace

namespace Icons {

void paint(QPainter *p, const QRectF &rect, Icon icon, const QColor &color)
{
    const qreal side = std::min(rect.width(), rect.height());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    p->scale(side / grid, side / grid);

    switch (icon) {
    case Icon::circle:
        p->setPen(QPen(color, 1.5));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(QRectF(1.75, 1.75, 16.5, 16.5));
        break;
    case Icon::checkCircle: {
        QPainterPath check;
        check.moveTo(5.8, 10.3);
        check.lineTo(8.7, 13.2);
        check.lineTo(14.3, 7.2);
        filledCircleWithMark(p, color, check);
        break;
    }
    case Icon::xCircle: {
        QPainterPath cross;
        cross.moveTo(6.8, 6.8);
        cross.lineTo(13.2, 13.2);
        cross.moveTo(13.2, 6.8);
        cross.lineTo(6.8, 13.2);
        filledCircleWithMark(p, color, cross);
        break;
    }
    case Icon::minusCircle: {
        QPainterPath bar;
        bar.moveTo(6.2, 10);
        bar.lineTo(13.8, 10);
        filledCircleWithMark(p, color, bar);
        break;
    }
    case Icon::questionCircle: {
        filledCircleWithMark(p, color, QPainterPath());
        QPainterPath hook;
        hook.moveTo(7.3, 7.6);
        hook.cubicTo(7.3, 5.9, 8.5, 4.9, 10, 4.9);
        hook.cubicTo(11.6, 4.9, 12.8, 5.9, 12.8, 7.4);
        hook.cubicTo(12.8, 9.4, 10, 9.6, 10, 11.8);
        p->setPen(QPen(Qt::white, 2.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::NoBrush);
        p->drawPath(hook);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawEllipse(QPointF(10, 14.8), 1.3, 1.3);
        break;
    }
    case Icon::infoCircle:
        filledCircleWithMark(p, color, QPainterPath());
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawEllipse(QPointF(10, 5.6), 1.3, 1.3);
        p->setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p->drawLine(QPointF(10, 8.8), QPointF(10, 14.6));
        break;
    case Icon::moreRight: {
        QPainterPath chevrons;
        for (const qreal x : {5.0, 10.5}) {
            chevrons.moveTo(x, 5.5);
            chevrons.lineTo(x + 4.5, 10);
            chevrons.lineTo(x, 14.5);
        }
        p->setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::NoBrush);
        p->drawPath(chevrons);
        break;
    }
    case Icon::exclamationCircle:
        filledCircleWithMark(p, color, QPainterPath());
        drawExclamation(p, 5.2, 11.2, 14.6, Qt::white, 2.2);
        break;
    case Icon::warningTriangle: {
        QPainterPath triangle;
        triangle.moveTo(10, 1.5);
        triangle.lineTo(19, 18);
        triangle.lineTo(1, 18);
        triangle.closeSubpath();
        p->setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(color);
        p->drawPath(triangle);
        drawExclamation(p, 7.2, 12.3, 15.3, Qt::white, 2.0);
        break;
    }
    case Icon::tv:
        p->setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(1.8, 3, 16.4, 11.2), 1.8, 1.8);
        p->drawLine(QPointF(6.5, 17.5), QPointF(13.5, 17.5));
        p->drawLine(QPointF(10, 14.2), QPointF(10, 17.5));
        break;
    case Icon::cableConnector:
        p->setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::NoBrush);
        // Plug head with two contacts, then the strain relief and the cable.
        p->drawRoundedRect(QRectF(5.5, 4.5, 9, 6.5), 1.2, 1.2);
        p->drawLine(QPointF(8, 1.5), QPointF(8, 4.5));
        p->drawLine(QPointF(12, 1.5), QPointF(12, 4.5));
        p->drawLine(QPointF(7.5, 11), QPointF(8.5, 14));
        p->drawLine(QPointF(12.5, 11), QPointF(11.5, 14));
        p->drawLine(QPointF(8.5, 14), QPointF(11.5, 14));
        p->drawLine(QPointF(10, 14), QPointF(10, 19));
        break;
    }
    p->restore();
}

namespace {

class DrawnIconEngine : public QIconEngine
{
public:
    DrawnIconEngine(Icon icon, const QColor &color)
        : m_icon(icon)
        , m_color(color)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4);
        Icons::paint(painter, QRectF(rect), m_icon, color);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new DrawnIconEngine(m_icon, m_color); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

private:
    Icon m_icon;
    QColor m_color;
};

// The built-in PNGs up to their largest size; the SVG, read only when a larger one is asked
// for. Looking the icon up in the theme and rendering the SVG at start-up delayed the window,
// and so did reading every PNG up front: QIcon::addFile() decodes each file and, to learn its
// format, loads every image format plugin there is. A PNG is read here, named as one, when a
// size first needs it.
class ApplicationIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = std::max(size.width(), size.height());
        if (side > sizes.back()) {
            if (m_svg.isNull())
                m_svg = QIcon(QStringLiteral(":/icons/app.tessary.Setup.svg"));
            return m_svg.pixmap(size, mode, state);
        }
        // The smallest drawing at least as large, scaled down to the size asked for.
        const int source = *std::find_if(sizes.begin(), sizes.end(), [side](int known) { return known >= side; });
        QPixmap &drawn = m_pngs[source];
        if (drawn.isNull())
            drawn = QPixmap::fromImage(QImage(QStringLiteral(":/icons/app.tessary.Setup-%1.png").arg(source), "png"));
        QPixmap fitted = source == side && size.width() == size.height()
                             ? drawn
                             : drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A disabled or selected look, as QIcon gives any pixmap.
        return mode == QIcon::Normal ? fitted : QIcon(fitted).pixmap(size, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> list;
        for (const int size : sizes)
            list << QSize(size, size);
        return list;
    }

    QIconEngine *clone() const override { return new ApplicationIconEngine(*this); }
    QString key() const override { return QStringLiteral("ApplicationIconEngine"); }

private:
    static constexpr std::array sizes{48, 128, 256};
    std::map<int, QPixmap> m_pngs;
    QIcon m_svg;
};

} // namespace

QIcon icon(Icon icon, const QColor &color)
{
    return QIcon(new DrawnIconEngine(icon, color));
}

QIcon application()
{
    return QIcon(new ApplicationIconEngine);
}

int side(const QWidget *widget, qreal scale)
{
    return std::max(8, qRound(scale * widget->fontMetrics().height()));
}

} // namespace Icons
