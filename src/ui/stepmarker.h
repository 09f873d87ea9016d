#pragma once

#include "ui/icons.h"
#include "ui/steplook.h"

#include <QWidget>

class IconWidget;
class QStackedLayout;
class Spinner;

// A step's state marker: an icon, or the spinner while the step runs.
class StepMarker : public QWidget
{
public:
    explicit StepMarker(QWidget *parent);

    void setLook(StepLook look);

    Icon icon() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    // The icon's column grows with the font, as the icon does.
    void fitWidth();

    QStackedLayout *m_stack;
    IconWidget *m_icon;
    Spinner *m_spinner;
    StepLook m_look = StepLook::pending;
};
