#pragma once

#include <QDialog>

class QPushButton;
class QHBoxLayout;

// What the window's sheets share: window-modal, built anew for every opening, a fixed
// width with the height following the content, and a Cancel + default-button row.
class Sheet : public QDialog
{
    Q_OBJECT
public:
    explicit Sheet(QWidget *parent);

protected:
    // The trailing button row: flexible space, "Cancel", then the default button.
    QHBoxLayout *buttonRow(QPushButton *defaultButton);
    // Fixes the width (padding included) and lets the height follow the content.
    void fixWidth(int width);
    void showEvent(QShowEvent *event) override;

private:
    int m_fixedWidth = 0;
};
