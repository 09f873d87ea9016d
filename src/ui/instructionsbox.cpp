#include "ui/instructionsbox.h"

#include "ui/textstyles.h"
#include "ui/wrappedlabel.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TextStyles;

namespace {

QLabel *emphasisLabel(const QString &text, QWidget *parent)
{
    // Font and wrapping before the text: each change would lay the rich text out anew.
    auto *l = new WrappedLabel(parent);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    apply(l, Style::callout);
    l->setText(emphasisToHtml(text));
    return l;
}

} // namespace

InstructionsBox::InstructionsBox(QWidget *parent)
    : QGroupBox(parent)
    , m_toggle(new QToolButton(this))
    , m_steps(new QWidget(this))
{
    auto *lines = new QVBoxLayout(this);
    lines->setSpacing(6);
    m_toggle->setText(tr("On each screen, once:"));
    m_toggle->setAccessibleName(tr("Instructions"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Not checkable: a checked tool button is drawn pressed in, which reads as a stuck button.
    m_toggle->setAutoRaise(true);
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    apply(m_toggle, Style::headline);
    connect(m_toggle, &QToolButton::clicked, this, [this] { Q_EMIT foldRequested(!isFolded()); });
    lines->addWidget(m_toggle, 0, Qt::AlignLeft);

    auto *steps = new QVBoxLayout(m_steps);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(6);
    steps->addWidget(emphasisLabel(tr("1. Settings → About → tap **Build number** 7 times."), m_steps));
    steps->addWidget(emphasisLabel(tr("2. Settings → Developer options → turn on **Wireless debugging**."), m_steps));
    steps->addWidget(emphasisLabel(tr("3. Tap **Pair device with pairing code** and leave it open."), m_steps));
    steps->addWidget(emphasisLabel(tr("4. Make sure no account is signed in on the screen."), m_steps));
    QLabel *last = emphasisLabel(tr("The screen appears below. Click **Set up** and type its 6-digit code."), m_steps);
    makeSecondary(last);
    steps->addWidget(last);
    lines->addWidget(m_steps);
}

bool InstructionsBox::isFolded() const
{
    return !m_steps->isVisibleTo(this);
}

void InstructionsBox::setFolded(bool folded)
{
    if (folded == isFolded() && m_toggle->arrowType() != Qt::NoArrow)
        return;
    m_toggle->setArrowType(folded ? Qt::RightArrow : Qt::DownArrow);
    m_toggle->setToolTip(folded ? tr("Show how to prepare a screen") : tr("Hide how to prepare a screen"));
    // What a press does, for screen readers too.
    m_toggle->setAccessibleDescription(m_toggle->toolTip());
    // Only a change: showing steps that are not hidden lays them out at once, which before
    // the window first appears is time spent twice.
    if (folded != isFolded())
        m_steps->setVisible(!folded);
}

int InstructionsBox::stepsHeight() const
{
    return m_steps->sizeHint().height() + layout()->spacing();
}
