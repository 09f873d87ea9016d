#pragma once

#include <QPushButton>

// One segment of a segmented control, drawn from the palette: the chosen segment is filled
// with the highlight colour and its text in the highlighted-text colour and bold, so it
// stands out in light and dark themes alike. Neighbours share their inner edges.
class SegmentButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Position { first, middle, last, only };

    SegmentButton(const QString &text, Position position, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Position m_position;
};
