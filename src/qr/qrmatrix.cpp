#include "qr/qrmatrix.h"

#include <qrencode.h>

#include <memory>

std::optional<QrMatrix> QrMatrix::encode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // encodeString8bit takes the whole text as bytes; version 0 picks the smallest that fits.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return std::nullopt;
    QrMatrix matrix;
    matrix.m_size = code->width;
    matrix.m_modules.resize(qsizetype(code->width) * code->width);
    for (int i = 0; i < code->width * code->width; ++i)
        matrix.m_modules[i] = code->data[i] & 1; // bit 0: dark module
    return matrix;
}
