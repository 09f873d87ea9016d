#include "ui/keyboardsupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>

namespace {
constexpr int ringWidth = 2;
// The ring sits just outside the control, so it never covers its text.
constexpr int ringGap = 1;
} // namespace

// A transparent layer over a whole window that paints the ring around one widget.
class FocusRing : public QWidget
{
public:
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

KeyboardSupport::KeyboardSupport(QObject *parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void KeyboardSupport::install()
{
    if (!qApp || qApp->findChild<KeyboardSupport *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new KeyboardSupport(qApp));
}

QWidget *KeyboardSupport::ringTarget()
{
    auto *self = qApp ? qApp->findChild<KeyboardSupport *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return self && FocusRing::alive(self->m_ring.data()) && self->m_ring->isVisible() ? self->m_target.data() : nullptr;
}

void KeyboardSupport::follow(QWidget *focused)
{
    // The ring marks controls the keyboard can reach; a window itself gets none.
    if (focused && (focused->isWindow() || !(focused->focusPolicy() & Qt::TabFocus)))
        focused = nullptr;
    m_target = focused;
    if (!FocusRing::alive(m_ring.data()))
        m_ring = nullptr;
    if (m_ring && (!focused || m_ring->parentWidget() != focused->window())) {
        m_ring->hide();
        m_ring = nullptr;
    }
    if (!focused)
        return;
    if (!m_ring) {
        m_ring = FocusRing::of(focused->window());
        if (!m_ring) {
            // Made from the event loop: focus also moves while a window is being torn down,
            // and nothing may be added to it then.
            QMetaObject::invokeMethod(this, [this, target = QPointer<QWidget>(focused)] {
                if (!target || target != m_target)
                    return;
                m_ring = FocusRing::of(target->window());
                if (!m_ring)
                    m_ring = new FocusRing(target->window());
                m_ring->track(target);
            }, Qt::QueuedConnection);
            return;
        }
    }
    m_ring->track(focused);
}

bool KeyboardSupport::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (button && plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        // The focused control or one of its parents moved (a scrolled list, a resized pane).
        if (m_target && FocusRing::alive(m_ring.data()) && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == m_target || widget->isAncestorOf(m_target))
                m_ring->track(m_target);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
