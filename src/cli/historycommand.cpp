#include "cli/historycommand.h"

#include "base/messages.h"
#include "cli/commandlinehelpers.h"
#include "cli/standardoutput.h"
#include "enroll/enrollmentrecord.h"
#include "history/history.h"
#include "setup/setupmodel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

namespace CommandLine {

int showHistory(bool json, bool csv)
{
    const QString historyFile = QFileInfo(SetupModel::historyFile()).absoluteFilePath();
    QString unreadable;
    const QList<QJsonObject> entries = History::read(historyFile, nullptr, &unreadable);
    if (!unreadable.isEmpty()) {
        err() << Messages::historyUnreadable(QDir::toNativeSeparators(historyFile), unreadable) << '\n' << Qt::flush;
        return failed;
    }
    if (json) {
        QJsonArray array;
        for (const QJsonObject &entry : entries)
            array.append(entry);
        printJson(array);
        return success;
    }
    if (csv) {
        out() << History::toCsv(entries) << Qt::flush;
        return success;
    }
    if (entries.isEmpty()) {
        out() << tr("No runs recorded yet.") << '\n' << Qt::flush;
        return success;
    }
    const auto text = [](const QJsonObject &entry, const char *key) {
        const QJsonValue value = entry.value(QLatin1String(key));
        return value.isString() && !value.toString().isEmpty() ? safe(value.toString()) : QStringLiteral("-");
    };
    const auto result = [&text](const QJsonObject &entry) {
        switch (History::outcome(entry).kind) {
        case Outcome::Kind::succeeded: return tr("ok");
        case Outcome::Kind::cancelled: return tr("cancelled");
        case Outcome::Kind::failed: break;
        }
        return tr("failed: ") + text(entry, "message");
    };
    QList<QStringList> rows{{tr("FINISHED"), tr("SCREEN"), tr("SERIAL"),
                             tr("APK"), tr("RESULT")}};
    for (const QJsonObject &entry : entries) {
        const QDateTime finished =
            QDateTime::fromString(entry.value(QStringLiteral("finished")).toString(), Qt::ISODateWithMs);
        const QString when = finished.isValid() ? finished.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                                : QStringLiteral("-");
        const QString version = Messages::shownVersion(text(entry, "apkVersion"));
        if (EnrollmentRecord::is(entry)) {
            const QString wifi = entry.value(QStringLiteral("wifiSsid")).toString();
            rows << QStringList{when, tr("Enrollment QR code"), QStringLiteral("-"), version,
                                wifi.isEmpty() ? tr("made, without Wi-Fi") : tr("made for Wi-Fi %1").arg(safe(wifi))};
            continue;
        }
        if (!History::isRun(entry))
            continue;
        rows << QStringList{when, text(entry, "screen"), text(entry, "serialNumber"), version, result(entry)};
    }
    printTable(rows);
    return success;
}

} // namespace CommandLine
