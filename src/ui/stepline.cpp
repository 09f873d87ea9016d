#include "ui/stepline.h"

#include "run/step.h"
#include "ui/progresspane.h"
#include "ui/stepmarker.h"
#include "ui/textstyles.h"
#include "ui/wrappedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace TextStyles;

StepLine::StepLine(QWidget *parent)
    : QWidget(parent)
    , m_marker(new StepMarker(this))
    , m_title(new WrappedLabel(this))
    , m_elapsed(new QLabel(this))
    , m_detail(new WrappedLabel(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_marker, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title->setTextFormat(Qt::PlainText);
    // A long step in German at a large font takes a second line rather than running out
    // of the pane, which never scrolls sideways.
    m_title->setWordWrap(true);
    m_elapsed->setTextFormat(Qt::PlainText);
    apply(m_elapsed, Style::caption);
    makeSecondary(m_elapsed);
    m_elapsed->hide();
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    apply(m_detail, Style::caption);
    makeSecondary(m_detail);
    // Details carry serials and error texts the operator may want to copy.
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    // The title takes the line's width, so that it wraps only where the line is too short.
    titleLine->addWidget(m_title, 1);
    titleLine->addWidget(m_elapsed, 0, Qt::AlignBaseline);
    texts->addLayout(titleLine);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
}

void StepLine::setStep(const Step &step, StepLook look, bool saidBelow)
{
    m_marker->setLook(look);
    m_title->setText(step.title);
    // The run's own word for a cancel is not the operator's language.
    const QString detail = look == StepLook::cancelled ? ProgressPane::cancelledText()
                           : saidBelow                 ? QString()
                                                       : step.detail;
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
}

void StepLine::setElapsed(const QString &text)
{
    if (m_elapsed->text() != text)
        m_elapsed->setText(text);
    m_elapsed->setVisible(!text.isEmpty());
}
