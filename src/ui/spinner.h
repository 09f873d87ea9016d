#pragma once

#include <QTimer>
#include <QWidget>

// A small indeterminate progress indicator, drawn by the application. It only animates
// while visible, so hidden spinners cost nothing.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    // Its side is `scale` times the height of the widget's text (Icons::side).
    explicit Spinner(qreal scale = 1.0, QWidget *parent = nullptr);

    bool isSpinning() const { return m_timer.isActive(); }
    // A paused spinner stays drawn, still; it turns again once resumed while visible.
    void setPaused(bool paused);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QTimer m_timer;
    qreal m_scale;
    int m_phase = 0;
    bool m_paused = false;
};
