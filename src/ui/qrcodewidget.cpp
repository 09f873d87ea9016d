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

void QrCodeWidget::setScalable(bool scalable)
{
    m_scalable = scalable;
    setSizePolicy(scalable ? QSizePolicy::Expanding : QSizePolicy::Fixed, scalable ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    updateGeometry();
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

namespace {

// The smallest square of whole modules that reaches `side`.
QSize wholeModules(int across, int side)
{
    if (across == 0)
        return {side, side};
    const int module = (side + across - 1) / across;
    return {module * across, module * across};
}

} // namespace

QSize QrCodeWidget::sizeHint() const
{
    // A scalable code takes what its layout has left once the texts beside it have their room.
    return wholeModules(modulesAcross(), minimumSide);
}

QSize QrCodeWidget::minimumSizeHint() const
{
    return wholeModules(modulesAcross(), minimumSide);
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
