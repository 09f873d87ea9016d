#pragma once

#include <QScrollArea>

// Asks for the whole of its content, and gives way down to a few lines of it.
class StepsScroller : public QScrollArea
{
public:
    explicit StepsScroller(QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
