#include "qr/qrpng.h"

#include <QFile>

#include <zlib.h>

namespace QrPng {

namespace {

void appendBigEndian(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

// Length, type, data, and the CRC-32 of type and data.
void appendChunk(QByteArray &png, const char type[4], const QByteArray &data)
{
    appendBigEndian(png, quint32(data.size()));
    const qsizetype typeAt = png.size();
    png.append(type, 4).append(data);
    const auto *checked = reinterpret_cast<const Bytef *>(png.constData() + typeAt);
    appendBigEndian(png, quint32(crc32(crc32(0L, Z_NULL, 0), checked, uInt(png.size() - typeAt))));
}

} // namespace

QByteArray encode(const QrMatrix &matrix, int pixelsPerModule)
{
    const int across = (matrix.size() + 2 * QrMatrix::quietZone) * pixelsPerModule;
    // Each row: filter type 0 (none), then one byte a pixel.
    QByteArray rows;
    rows.reserve(qsizetype(across) * (across + 1));
    QByteArray row(across + 1, char(0));
    for (int y = 0; y < across; ++y) {
        const int moduleY = y / pixelsPerModule - QrMatrix::quietZone;
        for (int x = 0; x < across; ++x) {
            const int moduleX = x / pixelsPerModule - QrMatrix::quietZone;
            const bool dark = moduleX >= 0 && moduleY >= 0 && moduleX < matrix.size() && moduleY < matrix.size()
                              && matrix.dark(moduleX, moduleY);
            row[x + 1] = dark ? char(0) : char(255);
        }
        rows.append(row);
    }
    uLongf packedSize = compressBound(uLong(rows.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>(rows.constData()),
                  uLong(rows.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        return {};
    packed.truncate(qsizetype(packedSize));

    QByteArray header;
    appendBigEndian(header, quint32(across)); // width
    appendBigEndian(header, quint32(across)); // height
    header.append(char(8));                   // bits a sample
    header.append(char(0));                   // greyscale
    header.append(char(0)).append(char(0)).append(char(0)); // deflate, adaptive filters, no interlace

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

bool savePrivately(const QrMatrix &matrix, const QString &filePath, QString *error, int pixelsPerModule)
{
    const QByteArray png = encode(matrix, pixelsPerModule);
    if (png.isEmpty()) {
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

} // namespace QrPng
