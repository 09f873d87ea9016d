#pragma once

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QWidget>

// A transparent layer over a whole window that paints the ring around one widget.
class FocusRing : public QWidget
{
public:
    static constexpr int ringWidth = 2;
    // The ring sits just outside the control, so it never covers its text.
    static constexpr int ringGap = 1;

    explicit FocusRing(QWidget *window)
        : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusRing"));
        living().insert(this);
    }

    ~FocusRing() override { living().remove(this); }

    // A window being destroyed moves the focus while its children are half gone; a ring
    // past its own destructor must not be touched then.
    static bool alive(const QObject *ring) { return ring && living().contains(ring); }
    // The ring already over a window, if any.
    static FocusRing *of(const QWidget *window)
    {
        for (const QObject *ring : std::as_const(living())) {
            if (ring->parent() == window)
                return static_cast<FocusRing *>(const_cast<QObject *>(ring));
        }
        return nullptr;
    }

    void track(QWidget *target)
    {
        const QRect old = m_ring;
        m_target = target;
        setGeometry(parentWidget()->rect());
        m_ring = ringRect();
        if (m_ring.isNull()) {
            hide();
            return;
        }
        raise();
        show();
        update(old.united(m_ring).adjusted(-ringWidth, -ringWidth, ringWidth, ringWidth));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_target || m_ring.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(m_clip);
        QPen pen(m_target->palette().color(QPalette::Highlight), ringWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal half = ringWidth / 2.0;
        painter.drawRoundedRect(QRectF(m_ring).adjusted(half, half, -half, -half), 4, 4);
    }

private:
    static QSet<const QObject *> &living()
    {
        static QSet<const QObject *> rings;
        return rings;
    }

    QRect ringRect()
    {
        if (!m_target || !m_target->isVisible() || m_target->visibleRegion().isEmpty())
            return {};
        QWidget *window = parentWidget();
        const QRect inWindow(m_target->mapTo(window, QPoint(0, 0)), m_target->size());
        // Inside a scrolling area the ring stays within what the area shows.
        m_clip = rect();
        for (QWidget *w = m_target->parentWidget(); w && w != window; w = w->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea *>(w->parentWidget()) && w->objectName() == QLatin1String("qt_scrollarea_viewport"))
                m_clip &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
        }
        const int out = ringWidth + ringGap;
        return inWindow.adjusted(-out, -out, out, out);
    }

    QPointer<QWidget> m_target;
    QRect m_ring;
    QRect m_clip;
};
