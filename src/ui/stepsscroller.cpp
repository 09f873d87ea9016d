#include "ui/stepsscroller.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

StepsScroller::StepsScroller(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
}

QSize StepsScroller::sizeHint() const
{
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width() + verticalScrollBar()->sizeHint().width(), content.height()};
}

QSize StepsScroller::minimumSizeHint() const
{
    const int width = widget() ? widget()->minimumSizeHint().width() : 0;
    return {width, std::min(sizeHint().height(), 4 * fontMetrics().height())};
}

bool StepsScroller::eventFilter(QObject *watched, QEvent *event)
{
    // Steps and a result came or went: the pane's layout asks again for what the content
    // wants, which a scroll area's widget never tells its parents by itself.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
