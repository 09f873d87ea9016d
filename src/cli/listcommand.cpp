#include "cli/listcommand.h"

#include "cli/interruption.h"
#include "cli/standardoutput.h"
#include "discovery/screenstatus.h"
#include "setup/setupmodel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <chrono>
#include <optional>

namespace CommandLine {

namespace {

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonObject screenJson(const Screen &screen)
{
    return {{QStringLiteral("id"), screen.id},
            {QStringLiteral("label"), screen.label},
            {QStringLiteral("status"), ScreenStatus::scriptLine(screen)},
            {QStringLiteral("pairingAddress"), optionalText(screen.pairingAddress)},
            {QStringLiteral("connectAddress"), optionalText(screen.connectAddress)},
            {QStringLiteral("adbSerial"), optionalText(screen.adbSerial)},
            {QStringLiteral("isUSB"), screen.isUSB}};
}

} // namespace

ExitStatus startServerAndRefresh(SetupModel &model, Interruption &interruption)
{
    // The desktop's DNS-SD service answers with what it already knows in moments; a screen that
    // announces itself right now takes about a second. A system bus that does not answer is
    // given up within its own limit, which this one covers so that the listing can say so.
    using namespace std::chrono_literals;
    if (!finishUnlessInterrupted(model.discovery()->startServer(), interruption)
        || !finishUnlessInterrupted(model.discovery()->settleBrowsing(300ms, Timings().systemBusAnswer + 500ms),
                                    interruption)
        || !finishUnlessInterrupted(model.discovery()->refresh(), interruption)) {
        err() << "tessary-setup: " << tr("interrupted while looking for screens") << '\n' << Qt::flush;
        return interrupted;
    }
    if (!model.discovery()->adbWarning().isEmpty())
        err() << model.discovery()->adbWarning() << '\n' << Qt::flush;
    if (const ServiceBrowser *browser = model.discovery()->serviceBrowser(); browser && !browser->fault().isEmpty())
        err() << "tessary-setup: " << browser->fault() << '\n' << Qt::flush;
    if (model.discovery()->listingError()) {
        err() << "tessary-setup: " << tr("adb could not list the screens: ") << safe(*model.discovery()->listingError()) << '\n'
              << Qt::flush;
        return failed;
    }
    return success;
}

int listScreens(SetupModel &model, bool json, Interruption &interruption)
{
    if (!model.adbChoice()->path())
        return adbNotFound();
    if (const ExitStatus status = startServerAndRefresh(model, interruption); status != success)
        return status;
    if (json) {
        QJsonArray screens;
        for (const Screen &screen : model.discovery()->screens())
            screens.append(screenJson(screen));
        printJson(screens);
        return success;
    }
    if (model.discovery()->screens().isEmpty()) {
        out() << tr("No screens found yet.") << '\n' << Qt::flush;
        return success;
    }
    QList<QStringList> rows{{tr("ID"), tr("LABEL"), tr("STATUS"),
                             tr("PAIRING"), tr("CONNECT")}};
    for (const Screen &screen : model.discovery()->screens()) {
        rows << QStringList{safe(screen.id), safe(screen.label), ScreenStatus::line(screen),
                            safe(screen.pairingAddress.value_or(QStringLiteral("-"))),
                            safe(screen.connectAddress.value_or(QStringLiteral("-")))};
    }
    printTable(rows);
    return success;
}

} // namespace CommandLine
