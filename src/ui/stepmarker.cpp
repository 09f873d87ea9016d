#include "ui/stepmarker.h"

#include "ui/iconwidget.h"
#include "ui/spinner.h"
#include "ui/textstyles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QStackedLayout>

using namespace TextStyles;

namespace {

// What a screen reader says for a step's marker.
QString lookName(StepLook look)
{
    switch (look) {
    case StepLook::pending: return QCoreApplication::translate("ProgressPane", "pending");
    case StepLook::running: return QCoreApplication::translate("ProgressPane", "running");
    case StepLook::done: return QCoreApplication::translate("ProgressPane", "done");
    case StepLook::warning: return QCoreApplication::translate("ProgressPane", "warning");
    case StepLook::failed: return QCoreApplication::translate("ProgressPane", "failed");
    case StepLook::cancelled: return QCoreApplication::translate("ProgressPane", "cancelled");
    }
    return {};
}

} // namespace

StepMarker::StepMarker(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_icon(new IconWidget(Icon::circle, 0.9, this))
    , m_spinner(new Spinner(0.9, this))
{
    fitWidth();
    auto wrap = [this](QWidget *w) {
        auto *box = new QWidget(this);
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(w, 0, Qt::AlignHCenter | Qt::AlignTop);
        return box;
    };
    m_stack->addWidget(wrap(m_icon));
    m_stack->addWidget(wrap(m_spinner));
}

void StepMarker::setLook(StepLook look)
{
    m_look = look;
    setAccessibleName(lookName(look));
    if (look == StepLook::running) {
        m_stack->setCurrentIndex(1);
        return;
    }
    m_stack->setCurrentIndex(0);
    const QPalette &p = palette();
    switch (look) {
    case StepLook::pending:
        m_icon->setIcon(Icon::circle);
        m_icon->setColor(Colors::secondary(p));
        break;
    case StepLook::done:
        m_icon->setIcon(Icon::checkCircle);
        m_icon->setColor(Colors::green(p));
        break;
    case StepLook::warning:
        m_icon->setIcon(Icon::exclamationCircle);
        m_icon->setColor(Colors::orange(p));
        break;
    case StepLook::failed:
        m_icon->setIcon(Icon::xCircle);
        m_icon->setColor(Colors::red(p));
        break;
    case StepLook::cancelled:
        // The grey of a cancelled row: stopped on purpose, not gone wrong.
        m_icon->setIcon(Icon::minusCircle);
        m_icon->setColor(Colors::cancelled(p));
        break;
    case StepLook::running:
        break;
    }
}

Icon StepMarker::icon() const { return m_icon->icon(); }

void StepMarker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The state colours have light and dark variants.
    if (event->type() == QEvent::PaletteChange)
        setLook(m_look);
    if (event->type() == QEvent::FontChange)
        fitWidth();
}

void StepMarker::fitWidth() { setFixedWidth(m_icon->sizeHint().width() + 4); }
