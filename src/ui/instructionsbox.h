#pragma once

#include <QGroupBox>

class QToolButton;

// How to prepare a screen, under a title that folds the steps away and brings them back:
// an operator who has set a screen up knows them. The pane decides when they fold.
class InstructionsBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit InstructionsBox(QWidget *parent = nullptr);

    QToolButton *toggle() const { return m_toggle; }
    QWidget *steps() const { return m_steps; }
    bool isFolded() const;
    void setFolded(bool folded);
    // What unfolding adds to the box's height.
    int stepsHeight() const;

Q_SIGNALS:
    // The operator pressed the title: the steps are to fold (true) or unfold.
    void foldRequested(bool folded);

private:
    QToolButton *m_toggle;
    QWidget *m_steps;
};
