#include "cli/historycommand.h"

#include "base/messages.h"
#include "cli/commandlinehelpers.h"
#include "cli/standardoutput.h"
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
    const QList<History::Record> records = History::read(historyFile, nullptr, &unreadable);
    if (!unreadable.isEmpty()) {
        err() << Messages::historyUnreadable(QDir::toNativeSeparators(historyFile), unreadable) << '\n' << Qt::flush;
        return failed;
    }
    if (json) {
        QJsonArray array;
        for (const History::Record &record : records)
            array.append(record.toJson());
        printJson(array);
        return success;
    }
    if (csv) {
        out() << History::toCsv(records) << Qt::flush;
        return success;
    }
    if (records.isEmpty()) {
        out() << tr("No runs recorded yet.") << '\n' << Qt::flush;
        return success;
    }
    const auto text = [](const std::optional<QString> &value) {
        return value && !value->isEmpty() ? safe(*value) : QStringLiteral("-");
    };
    const auto result = [&text](const History::Record &record) {
        switch (record.outcome.kind) {
        case Outcome::Kind::succeeded: return tr("ok");
        case Outcome::Kind::cancelled: return tr("cancelled");
        case Outcome::Kind::failed: break;
        }
        return tr("failed: ") + text(record.outcome.message);
    };
    QList<QStringList> rows{{tr("FINISHED"), tr("SCREEN"), tr("SERIAL"),
                             tr("APK"), tr("RESULT")}};
    for (const History::Record &record : records) {
        const QString when = record.finished.isValid()
                                 ? record.finished.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                 : QStringLiteral("-");
        const QString version = Messages::shownVersion(text(record.apkVersion));
        if (record.isEnrollmentQr()) {
            rows << QStringList{when, tr("Enrollment QR code"), QStringLiteral("-"), version,
                                record.wifiSsid.isEmpty() ? tr("made, without Wi-Fi")
                                                          : tr("made for Wi-Fi %1").arg(safe(record.wifiSsid))};
            continue;
        }
        if (!record.isRun())
            continue;
        rows << QStringList{when, text(record.screen), text(record.serialNumber), version, result(record)};
    }
    printTable(rows);
    return success;
}

} // namespace CommandLine
