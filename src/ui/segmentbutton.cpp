#include "ui/segmentbutton.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal radius = 5;
constexpr int horizontalPadding = 14;
} // namespace

SegmentButton::SegmentButton(const QString &text, Position position, QWidget *parent)
    : QPushButton(text, parent)
    , m_position(position)
{
    setCheckable(true);
    setAutoDefault(false);
}

QSize SegmentButton::sizeHint() const
{
    // Measured in bold, so that choosing a segment never changes its width.
    QFont bold = font();
    bold.setBold(true);
    const int textWidth = QFontMetrics(bold).horizontalAdvance(text());
    return {textWidth + 2 * horizontalPadding, QPushButton::sizeHint().height()};
}

QSize SegmentButton::minimumSizeHint() const
{
    return sizeHint();
}

void SegmentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &p = palette();
    const bool chosen = isChecked();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;

    // Rounded only on the outer side: draw a wider rounded shape and clip it to the button.
    const bool roundLeft = m_position == Position::first || m_position == Position::only;
    const bool roundRight = m_position == Position::last || m_position == Position::only;
    QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!roundLeft)
        shape.adjust(-2 * radius, 0, 0, 0);
    if (!roundRight)
        shape.adjust(0, 0, 2 * radius, 0);
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.setClipRect(rect());

    QColor fill = chosen ? p.color(group, QPalette::Highlight) : p.color(group, QPalette::Button);
    if (isDown())
        fill = fill.darker(115);
    painter.fillPath(path, fill);
    const QColor border = chosen ? p.color(group, QPalette::Highlight).darker(125) : p.color(group, QPalette::Mid);
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
    // The shared inner edge: one line between neighbours.
    if (!roundRight) {
        painter.setPen(QPen(p.color(group, QPalette::Mid), 1));
        painter.drawLine(QPointF(width() - 0.5, 0.5), QPointF(width() - 0.5, height() - 0.5));
    }

    QFont f = font();
    f.setBold(chosen);
    painter.setFont(f);
    painter.setPen(chosen ? p.color(group, QPalette::HighlightedText) : p.color(group, QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
