#pragma once

#include "ui/steplook.h"

#include <QWidget>

class QLabel;
class StepMarker;
struct Step;

// One step: marker, title with the time it has been running, and the detail below it
// when there is one.
class StepLine : public QWidget
{
public:
    explicit StepLine(QWidget *parent);

    // `saidBelow`: the detail is the result box's message, which says it once, there.
    void setStep(const Step &step, StepLook look, bool saidBelow);

    // Empty hides the time.
    void setElapsed(const QString &text);

private:
    StepMarker *m_marker;
    QLabel *m_title;
    QLabel *m_elapsed;
    QLabel *m_detail;
};
