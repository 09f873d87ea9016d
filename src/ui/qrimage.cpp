#include "qr/qrimage.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace QrImage {

QImage render(const QrMatrix &matrix, int pixelsPerModule)
{
    const int across = matrix.size() + 2 * QrMatrix::quietZone;
    QImage image(across * pixelsPerModule, across * pixelsPerModule, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < matrix.size(); ++y) {
        for (int x = 0; x < matrix.size(); ++x) {
            if (!matrix.dark(x, y))
                continue;
            for (int row = 0; row < pixelsPerModule; ++row) {
                uchar *line = image.scanLine((y + QrMatrix::quietZone) * pixelsPerModule + row);
                std::fill_n(line + (x + QrMatrix::quietZone) * pixelsPerModule, pixelsPerModule, uchar(0));
            }
        }
    }
    return image;
}

bool savePrivately(const QImage &image, const QString &filePath, QString *error)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        *error = QStringLiteral("PNG");
        return false;
    }
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(filePath);
    // An existing file keeps its permissions when opened: narrowed first, before the code is in it.
    if (file.exists() && !file.setPermissions(ownerOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) || file.write(png) != png.size()
        || !file.flush()) {
        *error = file.errorString();
        file.remove();
        return false;
    }
    return true;
}

} // namespace QrImage
