#include "cli/setupcommand.h"

#include "apk/apksigner.h"
#include "cli/commandlinehelpers.h"
#include "cli/interruption.h"
#include "cli/listcommand.h"
#include "cli/standardoutput.h"
#include "cli/stepprinter.h"
#include "discovery/manualentry.h"
#include "discovery/screenstatus.h"
#include "run/apkchecks.h"
#include "server/serveraddress.h"
#include "setup/setupmodel.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace CommandLine {

namespace {

// The JSON report of a run: the fields of its history record an operator's script needs, the
// outcome as the history holds it among them.
QJsonObject reportJson(const ProvisioningRun &run)
{
    return run.record().summaryJson();
}

} // namespace

int finishRuns(SetupModel &model, const QList<ProvisioningRun *> &runs, bool json, Interruption &interruption)
{
    std::vector<std::unique_ptr<StepPrinter>> printers;
    if (!json) {
        for (ProvisioningRun *run : runs)
            printers.push_back(std::make_unique<StepPrinter>(
                run, runs.size() > 1 ? QLatin1Char('[') + safe(run->screen().label) + QStringLiteral("] ") : QString()));
    }
    QObject::connect(&interruption, &Interruption::requested, model.runQueue(), &RunQueue::cancelAll);
    // The run's own end, not the model's discovery pass after it: nothing here needs the list again.
    QCoro::waitFor(model.runQueue()->allRunsFinished());

    if (json) {
        if (runs.size() == 1) {
            printJson(reportJson(*runs.first()));
        } else {
            QJsonArray reports;
            for (const ProvisioningRun *run : runs)
                reports.append(reportJson(*run));
            printJson(reports);
        }
    } else {
        for (const auto &printer : printers)
            printer->printResult();
    }
    // The message names the keys shortened; what to type to trust the new one goes to stderr
    // once, whole.
    QStringList refusedSigners;
    for (const ProvisioningRun *run : runs) {
        if (run->failureReason() == Reason::signerChanged && run->apk().signerSha256
            && !refusedSigners.contains(*run->apk().signerSha256))
            refusedSigners << *run->apk().signerSha256;
    }
    for (const QString &signer : std::as_const(refusedSigners))
        err() << "tessary-setup: " << tr("the new key is %1; to trust it: tessary-setup setup --accept-signer %2 ...")
                                          .arg(ApkSigner::fingerprint(signer), signer)
              << '\n' << Qt::flush;
    if (interruption.happened())
        return interrupted;
    const bool allSucceeded =
        std::all_of(runs.cbegin(), runs.cend(), [](const ProvisioningRun *run) { return run->succeeded(); });
    return allSucceeded ? success : failed;
}

namespace {

// --accept-signer's digest, once every argument has been checked.
std::optional<QString> acceptedSigner;

} // namespace

void acceptSigner(SetupModel &model)
{
    if (!acceptedSigner)
        return;
    const QString digest = *acceptedSigner;
    const QString server = SignerPins::serverKey(model.serverURL());
    const std::optional<SignerPin> before = model.signerPins()->find(server);
    model.signerPins()->accept(server, digest);
    if (before && before->sha256 == digest)
        err() << "tessary-setup: " << tr("%1 is already trusted for %2").arg(ApkSigner::fingerprint(digest), safe(server)) << '\n';
    else if (before)
        err() << "tessary-setup: " << tr("trusting %1 for %2 from now on, in place of %3")
                                          .arg(ApkSigner::fingerprint(digest), safe(server), ApkSigner::fingerprint(before->sha256))
              << '\n';
    else
        err() << "tessary-setup: " << tr("trusting %1 for %2 from now on").arg(ApkSigner::fingerprint(digest), safe(server)) << '\n';
    err() << Qt::flush;
}

std::optional<int> applyRunOptions(const QCommandLineParser &parser, SetupModel &model)
{
    if (parser.isSet(QStringLiteral("server"))) {
        const QString text = parser.value(QStringLiteral("server"));
        // The window's field follows the same rule; the message never quotes a password.
        if (const std::optional<QString> problem = ServerAddress::problem(text))
            return usageError(QStringLiteral("--server %1: %2")
                                  .arg(safe(ServerAddress::masked(ManualEntry::trimSpacesAndTabs(text))), *problem));
        model.setServerURL(text);
    }
    if (parser.isSet(QStringLiteral("accept-signer"))) {
        // Only a whole digest: a shortened one could be matched by another key.
        acceptedSigner = ApkChecks::parseDigest(parser.value(QStringLiteral("accept-signer")));
        if (!acceptedSigner)
            return usageError(tr("--accept-signer needs the new key's whole SHA-256: 64 hex digits, with or without colons"));
        if (parser.isSet(QStringLiteral("apk")))
            return usageError(tr("--accept-signer is for the published build; a local --apk is not held to a signer"));
    }
    if (parser.isSet(QStringLiteral("apk"))) {
        const QString path = parser.value(QStringLiteral("apk"));
        const QFileInfo file(path);
        if (!file.exists())
            return usageError(tr("no such APK file: %1").arg(safe(path)));
        if (!file.isFile() || !file.isReadable())
            return usageError(tr("not a readable file: %1").arg(safe(path)));
        if (!model.chooseLocalApk(file.absoluteFilePath()))
            return usageError(tr("not an .apk file: %1").arg(safe(path)));
    }
    if (parser.isSet(QStringLiteral("jobs"))) {
        bool ok = false;
        const qint64 jobs = parser.value(QStringLiteral("jobs")).toLongLong(&ok);
        if (!ok || jobs < 1 || jobs > 64)
            return usageError(tr("--jobs needs a whole number from 1 to 64"));
        model.setMaxParallelRuns(int(jobs));
    }
    // A password of the server address kept in the desktop's secret store is read before
    // any run takes the address.
    QCoro::waitFor(model.serverSetting()->passwordRead());
    return std::nullopt;
}

namespace {

// A typed --code: the screen's 6 digits, in any script; anything else can never pair.
std::optional<QString> pairingCode(const QString &typed)
{
    const QString digits = ManualEntry::codeDigits(typed);
    return digits.size() == 6 ? std::optional(digits) : std::nullopt;
}

QString codeUsage() { return tr("a pairing code is the 6 digits shown on the screen"); }

int setUpByAddresses(const QCommandLineParser &parser, SetupModel &model, bool json, Interruption &interruption)
{
    QString code;
    if (parser.isSet(QStringLiteral("code"))) {
        const std::optional<QString> digits = pairingCode(parser.value(QStringLiteral("code")));
        if (!digits)
            return usageError(QStringLiteral("--code: ") + codeUsage());
        code = *digits;
    }
    for (const char *option : {"pair-address", "connect-address"}) {
        const QString name = QLatin1String(option);
        if (!parser.isSet(name))
            continue;
        if (const std::optional<QString> problem = ManualEntry::addressProblem(parser.value(name)))
            return usageError(QStringLiteral("--%1 %2: %3").arg(name, safe(parser.value(name)), *problem));
    }
    if (!model.adbChoice()->path())
        return adbNotFound();
    const ManualEntry::Request request = ManualEntry::fromTypedAddresses(
        parser.value(QStringLiteral("pair-address")), code, parser.value(QStringLiteral("connect-address")));
    // The connect port of a freshly paired screen comes from discovery.
    if (!finishUnlessInterrupted(model.discovery()->startServer(), interruption)) {
        err() << "tessary-setup: " << tr("interrupted before the set-up began") << '\n' << Qt::flush;
        return interrupted;
    }
    acceptSigner(model);
    ProvisioningRun *run = model.setUp(request.screen, request.code, request.pairAddress, request.connectAddress);
    return finishRuns(model, {run}, json, interruption);
}

} // namespace

int setUpScreens(const QCommandLineParser &parser, SetupModel &model, bool json, Interruption &interruption)
{
    const QStringList named = parser.positionalArguments().mid(1);
    const bool byAddress = parser.isSet(QStringLiteral("pair-address")) || parser.isSet(QStringLiteral("connect-address"));
    const bool all = parser.isSet(QStringLiteral("all"));
    if (int(byAddress) + int(all) + int(!named.isEmpty()) != 1)
        return usageError(tr("give SCREEN-IDs, --all, or --pair-address and/or --connect-address"));
    if (const std::optional<int> error = applyRunOptions(parser, model))
        return *error;
    if (byAddress)
        return setUpByAddresses(parser, model, json, interruption);
    if (all && parser.isSet(QStringLiteral("code")))
        return usageError(tr("--all sets up attached screens, which need no --code"));
    if (named.size() > 1 && parser.isSet(QStringLiteral("code")))
        return usageError(tr("with several screens, give each its code as SCREEN-ID=CODE"));

    // Every id and code is checked before anything runs.
    struct Wanted
    {
        QString id;
        std::optional<QString> code;
    };
    QList<Wanted> wanted;
    for (const QString &argument : named) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        Wanted item{equals < 0 ? argument : argument.first(equals), std::nullopt};
        const std::optional<QString> typedCode =
            equals >= 0 ? std::optional(argument.sliced(equals + 1))
                        : (parser.isSet(QStringLiteral("code")) ? std::optional(parser.value(QStringLiteral("code")))
                                                               : std::nullopt);
        if (typedCode) {
            item.code = pairingCode(*typedCode);
            if (!item.code)
                return usageError(tr("screen %1: %2").arg(safe(item.id), codeUsage()));
        }
        if (item.id.isEmpty())
            return usageError(tr("empty SCREEN-ID in %1").arg(safe(argument)));
        if (std::any_of(wanted.cbegin(), wanted.cend(), [&](const Wanted &w) { return w.id == item.id; }))
            return usageError(tr("screen %1 is named twice").arg(safe(item.id)));
        wanted << item;
    }

    if (!model.adbChoice()->path())
        return adbNotFound();
    if (const ExitStatus status = startServerAndRefresh(model, interruption); status != success)
        return status;

    QList<std::pair<Screen, QString>> toRun;
    if (all) {
        for (const Screen &screen : model.discovery()->screens()) {
            if (screen.adbSerial)
                toRun << std::pair{screen, QString()};
        }
        if (toRun.isEmpty()) {
            err() << "tessary-setup: " << tr("no screen is attached by USB or connected over Wi-Fi") << '\n' << Qt::flush;
            return failed;
        }
    }
    for (const Wanted &item : std::as_const(wanted)) {
        const std::optional<Screen> screen = model.discovery()->screen(item.id);
        if (!screen)
            return usageError(tr("unknown screen: %1 (see tessary-setup list)").arg(safe(item.id)));
        if (ScreenStatus::needsPairingCode(*screen) && !item.code)
            return usageError(
                tr("screen %1 is waiting to pair: give its 6-digit code as %1=CODE or with --code")
                    .arg(safe(item.id)));
        toRun << std::pair{*screen, ScreenStatus::needsPairingCode(*screen) ? *item.code : QString()};
    }

    acceptSigner(model);
    QList<ProvisioningRun *> runs;
    for (const auto &[screen, code] : std::as_const(toRun))
        runs << model.setUp(screen, code, std::nullopt, std::nullopt);
    return finishRuns(model, runs, json, interruption);
}

} // namespace CommandLine
