#include "ui/keyboardsupport.h"

#include "ui/focusring.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>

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
