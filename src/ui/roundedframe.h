#pragma once

#include <QWidget>

// The log's background: the colour of text areas, rounded like the banner.
class RoundedFrame : public QWidget
{
public:
    explicit RoundedFrame(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
};
