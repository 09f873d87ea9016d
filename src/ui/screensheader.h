#pragma once

#include "ui/iconwidget.h"

#include <QWidget>

#include <chrono>

class IconWidget;
class QBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class ScreenListModel;
class SetupModel;
class Spinner;

// Above the screen list: whether the search is on (or why not: no adb, an adb too old for
// Wi-Fi), the summary of the stack and "Set up all" with what it leaves out.
class ScreensHeader : public QWidget
{
    Q_OBJECT
public:
    ScreensHeader(SetupModel *model, ScreenListModel *list, QWidget *parent = nullptr);

    // Shows the summary and what "Set up all" can do now (runs started or ended).
    void showSummary();
    // "Searching…" stops turning once the list has not changed for this long (tests shorten it).
    void setQuietAfter(std::chrono::milliseconds quiet);

    Spinner *spinner() const { return m_spinner; }
    QLabel *summaryLine() const { return m_summary; }
    QPushButton *setUpAllButton() const { return m_setUpAll; }
    // "Enroll with QR code…": factory-fresh screens, no adb; enabled whatever adb can do.
    QPushButton *enrollButton() const { return m_enroll; }
    QLabel *setUpAllNote() const { return m_setUpAllNote; }
    QLabel *noticeLine() const { return m_notice; }

Q_SIGNALS:
    void setUpAllRequested();
    // "Set up all" has the focus and is about to be disabled: the focus must go somewhere.
    void setUpAllLosesFocus();
    void enrollmentRequested();
    // The adb is too old for Wi-Fi: the operator wants to choose another.
    void chooseAdbRequested();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showAdbState();
    void arrangeSummaryRow();
    void showNote();
    void applyColors();

    SetupModel *m_model;
    ScreenListModel *m_list;
    QLabel *m_heading = nullptr;
    Spinner *m_spinner = nullptr;
    QTimer *m_quiet = nullptr;
    QLabel *m_searching = nullptr;
    IconWidget *m_adbMissingIcon = nullptr;
    QLabel *m_adbMissing = nullptr;
    QLabel *m_adbWarning = nullptr;
    QPushButton *m_oldAdbChoose = nullptr;
    QLabel *m_notice = nullptr;
    QBoxLayout *m_summaryRow = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_setUpAll = nullptr;
    QPushButton *m_enroll = nullptr;
    QLabel *m_setUpAllNote = nullptr;
};
