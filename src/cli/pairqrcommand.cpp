#include "cli/pairqrcommand.h"

#include "cli/commandlinehelpers.h"
#include "cli/interruption.h"
#include "cli/setupcommand.h"
#include "cli/standardoutput.h"
#include "cli/terminalqr.h"
#include "qr/qrmatrix.h"
#include "run/qrpairingwatcher.h"
#include "setup/setupmodel.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace CommandLine {

int pairByQrCode(const QCommandLineParser &parser, SetupModel &model, bool json, Interruption &interruption)
{
    if (parser.positionalArguments().size() > 1)
        return usageError(tr("pair-qr takes no SCREEN-ID"));
    qint64 seconds = 180;
    if (parser.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        seconds = parser.value(QStringLiteral("timeout")).toLongLong(&ok);
        if (!ok || seconds < 1 || seconds > 86400)
            return usageError(tr("--timeout needs a whole number of seconds from 1 to 86400"));
    }
    if (const std::optional<int> error = applyRunOptions(parser, model))
        return *error;
    if (!model.adbChoice()->path())
        return adbNotFound();

    const QrPairingPayload payload = QrPairingPayload::generate();
    const std::optional<QrMatrix> matrix = QrMatrix::encode(payload.text());
    // With --json, standard output carries only the report.
    QTextStream &show = json ? err() : out();
    FILE *showStream = json ? stderr : stdout;
    if (matrix)
        show << TerminalQr::render(*matrix, TerminalQr::isTerminal(showStream));
    show << tr("On the screen: Settings \u2192 Developer options \u2192 Wireless debugging \u2192 Pair device "
               "with QR code, then scan this code.") << '\n'
         << payload.text() << '\n'
         << Qt::flush;

    acceptSigner(model);
    const std::unique_ptr<QrPairingWatcher> watching(model.watchQrPairing(payload, std::chrono::seconds(seconds)));
    QrPairingWatcher &watcher = *watching;
    ProvisioningRun *run = nullptr;
    QEventLoop loop;
    QObject::connect(&watcher, &QrPairingWatcher::scanned, &loop, [&](const Screen &, ProvisioningRun *started) {
        run = started;
        loop.quit();
    });
    QObject::connect(&watcher, &QrPairingWatcher::timedOut, &loop, &QEventLoop::quit);
    QObject::connect(&interruption, &Interruption::requested, &loop, &QEventLoop::quit);
    model.discovery()->start();
    loop.exec();
    watcher.stop();
    if (!run) {
        const QString message = interruption.happened()
                                    ? tr("Interrupted before a screen scanned the code.")
                                    : tr("No screen scanned the code within %1 s.").arg(seconds);
        if (json) {
            QJsonObject report{{QStringLiteral("screen"), QJsonValue::Null},
                               {QStringLiteral("steps"), QJsonArray()},
                               {QStringLiteral("log"), QString()}};
            Outcome::failure(interruption.happened() ? Reason::cancelled : Reason::notScanned, message).writeTo(report);
            printJson(report);
        } else
            err() << message << '\n' << Qt::flush;
        return interruption.happened() ? interrupted : failed;
    }
    return finishRuns(model, {run}, json, interruption);
}

} // namespace CommandLine
