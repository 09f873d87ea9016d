#pragma once

#include "qr/qrmatrix.h"

#include <QByteArray>
#include <QString>

// A QR code as a PNG: black on white, whole pixels per module, with its quiet zone; what
// "Save as PNG" and --png write. Encoded here over zlib, so the command line needs no
// graphics library.
namespace QrPng {

// An 8-bit greyscale PNG of `matrix`.
QByteArray encode(const QrMatrix &matrix, int pixelsPerModule = 8);

// Writes the PNG to `filePath` so that only its owner may read it (0600), also over an existing
// file of other permissions: the code may hold a Wi-Fi password. False with the system's reason.
bool savePrivately(const QrMatrix &matrix, const QString &filePath, QString *error, int pixelsPerModule = 8);

} // namespace QrPng
