#include "ui/sheet.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

Sheet::Sheet(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
}

QHBoxLayout *Sheet::buttonRow(QPushButton *defaultButton)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAccessibleName(cancel->text());
    // Only the start button looks like the default; Return on a focused Cancel still
    // cancels (the window's keyboard support presses whichever button has focus).
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    if (defaultButton) {
        defaultButton->setDefault(true);
        if (defaultButton->accessibleName().isEmpty())
            defaultButton->setAccessibleName(defaultButton->text());
        row->addWidget(defaultButton);
    }
    return row;
}

void Sheet::showEvent(QShowEvent *event)
{
    // Fonts and margins are final only once the style has polished the controls; the
    // height measured before that comes out short.
    if (m_fixedWidth > 0)
        fixWidth(m_fixedWidth);
    QDialog::showEvent(event);
}

namespace {
// Nested layouts cache their height for a width; a line shown or hidden just now must count.
void forgetCachedSizes(QLayout *layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout *inner = layout->itemAt(i)->layout())
            forgetCachedSizes(inner);
    }
}
} // namespace

void Sheet::fixWidth(int width)
{
    m_fixedWidth = width;
    forgetCachedSizes(layout());
    setFixedWidth(width);
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    setFixedHeight(height);
}
