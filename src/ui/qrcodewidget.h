#pragma once

#include "qr/qrmatrix.h"

#include <QWidget>

#include <optional>

// A QR code drawn module by module: whole device pixels per module, the quiet zone
// around it, black on white whatever the theme, so that phone cameras read it.
class QrCodeWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minimumSide = 220;

    explicit QrCodeWidget(QWidget *parent = nullptr);

    void setText(const QString &text);
    const std::optional<QrMatrix> &matrix() const { return m_matrix; }
    // A code that no longer works: drawn faint so that no one tries to scan it.
    void setDimmed(bool dimmed);
    bool dimmed() const { return m_dimmed; }
    // Grows with the room its layout gives it, from minimumSide: the code is drawn as the
    // largest square of whole modules that fits, centred.
    void setScalable(bool scalable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int modulesAcross() const;

    std::optional<QrMatrix> m_matrix;
    bool m_dimmed = false;
    bool m_scalable = false;
};
