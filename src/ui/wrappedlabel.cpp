#include "ui/wrappedlabel.h"

#include <QEvent>

WrappedLabel::WrappedLabel(QWidget *parent)
    : QLabel(parent)
{
}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

WrappedLabel::Shape WrappedLabel::shape() const
{
    return {text(), textFormat(), alignment(), margin(), indent(), wordWrap()};
}

int WrappedLabel::heightForWidth(int width) const
{
    if (Shape now = shape(); !(now == m_shape)) {
        m_shape = std::move(now);
        m_heights.clear();
    }
    for (const auto &[known, height] : m_heights) {
        if (known == width)
            return height;
    }
    const int height = QLabel::heightForWidth(width);
    if (m_heights.size() == m_heights.capacity())
        m_heights.remove(0);
    m_heights.append({width, height});
    return height;
}

void WrappedLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        m_heights.clear();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}
