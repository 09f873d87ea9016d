#pragma once

#include "qr/qrmatrix.h"

#include <QImage>
#include <QString>

// A QR code as an image: black on white, whole pixels per module, with its quiet zone; what
// "Save as PNG" and --png write.
namespace QrImage {

QImage render(const QrMatrix &matrix, int pixelsPerModule = 8);

// Writes `image` as a PNG that only its owner may read (0600), also over an existing file of
// other permissions: the code may hold a Wi-Fi password. False with the system's reason.
bool savePrivately(const QImage &image, const QString &filePath, QString *error);

} // namespace QrImage
