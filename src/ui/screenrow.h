#pragma once

#include "models/screenlistmodel.h"
#include "ui/iconwidget.h"

#include <QWidget>

#include <functional>

class ElidedLabel;
class IconWidget;
class QHBoxLayout;
class QPushButton;
class Spinner;

// One screen in the list, drawn from its model row: icon, name with what identifies the
// physical screen, status line and the "Set up" button. The row takes focus itself: Up and
// Down move between rows, Return starts its "Set up", Delete or Escape cancels its run,
// Ctrl+I identifies the screen. A click anywhere but on the button selects the row; its
// context menu has Identify and Set up.
class ScreenRow : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenRow(QWidget *parent);

    // Everything the row shows comes from its model row.
    void showRow(const QModelIndex &index);
    void setSelected(bool selected);

    const QString &screenId() const { return m_screenId; }
    bool canIdentify() const { return m_canIdentify; }
    QPushButton *setUpButton() const { return m_setUp; }
    ElidedLabel *statusLabel() const { return m_status; }
    ElidedLabel *identityLabel() const { return m_identity; }
    ElidedLabel *nameLabel() const { return m_name; }

    std::function<void()> onClick;
    std::function<void(int step)> onMove;
    std::function<void()> onCancel;
    std::function<void()> onIdentify;
    std::function<void(const QPoint &globalPos)> onMenu;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitIconBox();
    // Shares the name's line between the name and the identity.
    void fitIdentity();
    void applyTone();

    QString m_screenId;
    IconWidget *m_icon;
    QWidget *m_iconBox = nullptr;
    ElidedLabel *m_name;
    ElidedLabel *m_identity;
    QHBoxLayout *m_nameLine = nullptr;
    Spinner *m_spinner;
    ElidedLabel *m_status;
    QPushButton *m_setUp;
    ScreenListModel::Tone m_tone = ScreenListModel::Tone::neutral;
    bool m_selected = false;
    bool m_canIdentify = false;
    bool m_labelShared = false;
};
