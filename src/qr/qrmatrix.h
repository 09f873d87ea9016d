#pragma once

#include <QList>
#include <QString>

#include <optional>

// The modules of a QR code, dark or light, without the quiet zone; drawn by the window
// and printed by the command line.
class QrMatrix
{
public:
    // Light modules required around the symbol for scanners to find it.
    static constexpr int quietZone = 4;

    // Byte mode, error correction level M; nothing when the text does not fit a QR code.
    static std::optional<QrMatrix> encode(const QString &text);

    int size() const { return m_size; }
    bool dark(int x, int y) const { return m_modules[y * m_size + x]; }

private:
    int m_size = 0;
    QList<bool> m_modules;
};
