#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class ResultBanner;
class SetupModel;
class StepLine;

// The right pane: the screen being set up, its nine steps, the result and the log. A view
// of the model only; its one action is "Copy log".
class ProgressPane : public QWidget
{
    Q_OBJECT
public:
    static inline const QString noStepsText = QStringLiteral("Choose a screen on the left to start.");

    explicit ProgressPane(SetupModel *model, QWidget *parent = nullptr);

    QPlainTextEdit *logView() const { return m_logView; }

private:
    void showHeading();
    void showSteps();
    void showResult();
    void showLog();
    void copyLog();

    SetupModel *m_model;
    QLabel *m_heading = nullptr;
    QLabel *m_noSteps = nullptr;
    QWidget *m_stepsBox = nullptr;
    QVBoxLayout *m_stepsLayout = nullptr;
    QList<StepLine *> m_stepLines;
    ResultBanner *m_banner = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPlainTextEdit *m_logView = nullptr;
    // The log text the view holds; the view itself shows a space while it is empty.
    QString m_shownLog;
};
