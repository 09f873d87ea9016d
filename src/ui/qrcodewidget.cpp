#include "ui/qrcodewidget.h"

#include <QPainter>

#include <cmath>

QrCodeWidget::QrCodeWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("Pairing QR code"));
}

void QrCodeWidget::setText(const QString &text)
{
    m_matrix = QrMatrix::encode(text);
    updateGeometry();
    update();
}

void QrCodeWidget::setDimmed(bool dimmed)
{
    m_dimmed = dimmed;
    update();
}

int QrCodeWidget::modulesAcross() const
{
    return m_matrix ? m_matrix->size() + 2 * QrMatrix::quietZone : 0;
}

QSize QrCodeWidget::sizeHint() const
{
    const int across = modulesAcross();
    if (across == 0)
        return {minimumSide, minimumSide};
    // The smallest whole module size that reaches the minimum side.
    const int module = (minimumSide + across - 1) / across;
    return {module * across, module * across};
}

QSize QrCodeWidget::minimumSizeHint() const
{
    return sizeHint();
}

void QrCodeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int across = modulesAcross();
    if (across == 0)
        return;

    // Work in device pixels so that every module edge falls on a pixel edge, also at
    // fractional scale factors.
    const qreal dpr = devicePixelRatioF();
    const int deviceWidth = int(std::floor(width() * dpr));
    const int deviceHeight = int(std::floor(height() * dpr));
    const int module = std::max(1, std::min(deviceWidth, deviceHeight) / across);
    const int originX = (deviceWidth - module * across) / 2 + QrMatrix::quietZone * module;
    const int originY = (deviceHeight - module * across) / 2 + QrMatrix::quietZone * module;

    painter.scale(1 / dpr, 1 / dpr);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QrMatrix &m = *m_matrix;
    // Still dark on light, but too faint for a camera to pick out.
    const QColor ink = m_dimmed ? QColor(215, 215, 215) : QColor(Qt::black);
    for (int y = 0; y < m.size(); ++y) {
        for (int x = 0; x < m.size(); ++x) {
            if (m.dark(x, y))
                painter.fillRect(originX + x * module, originY + y * module, module, module, ink);
        }
    }
}
