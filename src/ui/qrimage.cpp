#include "ui/qrimage.h"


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

} // namespace QrImage
