#include "ui/spinner.h"

#include "ui/icons.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int spokes = 8;
}

Spinner::Spinner(qreal scale, QWidget *parent)
    : QWidget(parent)
    , m_scale(scale)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("In progress"));
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % spokes;
        update();
    });
}

QSize Spinner::sizeHint() const
{
    const int side = Icons::side(this, m_scale);
    return {side, side};
}

void Spinner::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void Spinner::setPaused(bool paused)
{
    m_paused = paused;
    if (paused)
        m_timer.stop();
    else if (isVisible())
        m_timer.start();
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_paused)
        m_timer.start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    QColor color = palette().color(QPalette::WindowText);
    const qreal thickness = std::max(1.5, side / 9.0);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the phase is darkest; the others fade behind it like a tail.
        const int age = (m_phase - i + spokes) % spokes;
        color.setAlphaF(float(1.0 - 0.8 * age / (spokes - 1)));
        p.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(360.0 * i / spokes);
        p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side / 2.0 + thickness / 2));
        p.restore();
    }
}
