#pragma once

#include <QObject>
#include <QPointer>

class FocusRing;
class QWidget;

// Keyboard habits the platform styles leave out, for every window of the application:
// Return and Enter press the focused push button (not only a dialog's default one), and
// the focused control wears a clearly visible ring in the palette's highlight colour.
class KeyboardSupport : public QObject
{
    Q_OBJECT
public:
    // Installs the one instance on the application; later calls do nothing.
    static void install();

    // The widget the ring is drawn around, for tests.
    static QWidget *ringTarget();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardSupport(QObject *parent);
    void follow(QWidget *focused);

    QPointer<QWidget> m_target;
    QPointer<FocusRing> m_ring;
};
