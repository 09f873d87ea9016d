#pragma once

#include <QLabel>

// Rich text whose links open in the browser, by mouse or from the keyboard: Tab into the
// label reaches its first link (Shift+Tab its last) and Return follows it. A plain QLabel
// takes the focus but leaves its links unfocused, so Return would do nothing.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
