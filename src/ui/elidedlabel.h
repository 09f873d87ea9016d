#pragma once

#include <QLabel>

// One line of text, shortened in the middle when it does not fit; the whole text stays
// in text() and in the tooltip.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    // Middle by default (names and paths); messages read better cut at the end.
    void setElideMode(Qt::TextElideMode mode);
    QString fullText() const { return m_fullText; }
    // What is painted at the current width.
    QString shownText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_fullText;
    Qt::TextElideMode m_mode = Qt::ElideMiddle;
};
