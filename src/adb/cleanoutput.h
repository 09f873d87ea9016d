#pragma once

#include <QByteArray>
#include <QString>

namespace Adb {

// UTF-8 with U+FFFD for bad bytes, every CR dropped, white space trimmed at both ends.
QString cleanOutput(const QByteArray &bytes);

} // namespace Adb
