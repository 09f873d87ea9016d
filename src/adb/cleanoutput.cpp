// Apart from the runner so that pure-text users (the fuzz targets) link it without QProcess.
#include "adb/adbrunner.h"

namespace Adb {

QString cleanOutput(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.remove(QLatin1Char('\r'));
    return text.trimmed();
}

} // namespace Adb
