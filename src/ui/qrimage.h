#pragma once

#include "qr/qrmatrix.h"

#include <QImage>

// A QR code as an image: black on white, whole pixels per module, with its quiet zone; what
// the enrollment dialog prints.
namespace QrImage {

QImage render(const QrMatrix &matrix, int pixelsPerModule = 8);

} // namespace QrImage
