#include "adb/cleanoutput.h"

namespace Adb {

QString cleanOutput(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.remove(QLatin1Char('\r'));
    return text.trimmed();
}

} // namespace Adb
