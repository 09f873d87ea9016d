#include "cli/commandline.h"

#include "base/languages.h"
#include "base/processsetup.h"
#include "base/programidentity.h"
#include "base/terminaltext.h"
#include "base/userhome.h"
#include "cli/enrollqrcommand.h"
#include "cli/inspectcommand.h"
#include "cli/interruption.h"
#include "cli/standardoutput.h"
#include "cli/stepprinter.h"
#include "cli/terminalqr.h"
#include "discovery/manualentry.h"
#include "discovery/screenstatus.h"
#include "history/history.h"
#include "qr/qrmatrix.h"
#include "run/apkchecks.h"
#include "run/qrpairingwatcher.h"
#include "server/serveraddress.h"
#include "setup/setupmodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#if defined(Q_OS_UNIX)
#include <poll.h>
#include <unistd.h>
#endif

namespace CommandLine {

namespace {

enum ExitStatus { success = 0, failed = 1, usage = 2, interrupted = 130 };

QString tr(const char *text) { return QCoreApplication::translate("CommandLine", text); }

int usageError(const QString &message)
{
    err() << "tessary-setup: " << message << '\n' << Qt::flush;
    return usage;
}

int adbNotFound()
{
    err() << Messages::adbNotFound << '\n' << Qt::flush;
    return failed;
}

QString safe(const QString &text) { return TerminalText::field(text); }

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

// The JSON report of a run: the fields of its history record an operator's script needs, the
// outcome as the history holds it among them.
QJsonObject reportJson(const ProvisioningRun &run)
{
    return run.record().summaryJson();
}

void printJson(const QJsonValue &value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out() << document.toJson(QJsonDocument::Indented) << Qt::flush;
}

// Prints a table whose columns are as wide as their widest cell.
void printTable(const QList<QStringList> &rows)
{
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = qMax(widths[i], row[i].size());
    }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        out() << line << '\n';
    }
    out() << Qt::flush;
}

// Waits for `task` unless a signal to stop comes first: false then, and the task ends with
// the model it works for.
template<typename T>
bool finishUnlessInterrupted(QCoro::Task<T> task, Interruption &interruption)
{
    if (interruption.happened())
        return false;
    QEventLoop loop;
    bool finished = false;
    QCoro::connect(std::move(task), &loop, [&](auto &&...) {
        finished = true;
        loop.quit();
    });
    QObject::connect(&interruption, &Interruption::requested, &loop, &QEventLoop::quit);
    if (!finished)
        loop.exec();
    return finished;
}

// The adb server has to run before the first mdns listing can see anything. Failed, with
// adb's own words on stderr, when adb could not list the screens.
ExitStatus startServerAndRefresh(SetupModel &model, Interruption &interruption)
{
    // The desktop's DNS-SD service answers with what it already knows in moments; a screen that
    // announces itself right now takes about a second. A system bus that does not answer is
    // given up within its own limit, which this one covers so that the listing can say so.
    using namespace std::chrono_literals;
    if (!finishUnlessInterrupted(model.startServer(), interruption)
        || !finishUnlessInterrupted(model.discovery()->settleBrowsing(300ms, Timings().systemBusAnswer + 500ms),
                                    interruption)
        || !finishUnlessInterrupted(model.refresh(), interruption)) {
        err() << "tessary-setup: " << tr("interrupted while looking for screens") << '\n' << Qt::flush;
        return interrupted;
    }
    if (!model.adbWarning().isEmpty())
        err() << model.adbWarning() << '\n' << Qt::flush;
    if (const ServiceBrowser *browser = model.discovery()->serviceBrowser(); browser && !browser->fault().isEmpty())
        err() << "tessary-setup: " << browser->fault() << '\n' << Qt::flush;
    if (model.listingError()) {
        err() << "tessary-setup: " << tr("adb could not list the screens: ") << safe(*model.listingError()) << '\n'
              << Qt::flush;
        return failed;
    }
    return success;
}

int listScreens(SetupModel &model, bool json, Interruption &interruption)
{
    if (!model.adbPath())
        return adbNotFound();
    if (const ExitStatus status = startServerAndRefresh(model, interruption); status != success)
        return status;
    if (json) {
        QJsonArray screens;
        for (const Screen &screen : model.screens())
            screens.append(screenJson(screen));
        printJson(screens);
        return success;
    }
    if (model.screens().isEmpty()) {
        out() << tr("No screens found yet.") << '\n' << Qt::flush;
        return success;
    }
    QList<QStringList> rows{{tr("ID"), tr("LABEL"), tr("STATUS"),
                             tr("PAIRING"), tr("CONNECT")}};
    for (const Screen &screen : model.screens()) {
        rows << QStringList{safe(screen.id), safe(screen.label), ScreenStatus::line(screen),
                            safe(screen.pairingAddress.value_or(QStringLiteral("-"))),
                            safe(screen.connectAddress.value_or(QStringLiteral("-")))};
    }
    printTable(rows);
    return success;
}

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

// A step's state as the text lines show it; the JSON report keeps the English words.
// Waits for every run to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGUSR1 cancels them all), then reports: one JSON
// object for one run, an array for several, or the text lines.
int finishRuns(SetupModel &model, const QList<ProvisioningRun *> &runs, bool json, Interruption &interruption)
{
    std::vector<std::unique_ptr<StepPrinter>> printers;
    if (!json) {
        for (ProvisioningRun *run : runs)
            printers.push_back(std::make_unique<StepPrinter>(
                run, runs.size() > 1 ? QLatin1Char('[') + safe(run->screen().label) + QStringLiteral("] ") : QString()));
    }
    QObject::connect(&interruption, &Interruption::requested, &model, &SetupModel::cancelAll);
    // The run's own end, not the model's discovery pass after it: nothing here needs the list again.
    QCoro::waitFor(model.allRunsFinished());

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

// --accept-signer's digest, once every argument has been checked.
std::optional<QString> acceptedSigner;

// The operator trusts the digest of --accept-signer for the server in use: stored (the
// window's preferences show it) once nothing typed is wrong, just before the runs begin, and
// said on stderr so that a script's log keeps it.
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

// --apk, --server, --jobs and --accept-signer: for this invocation only, nothing stored but
// the accepted signer. Checked before any adb command runs.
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
    QCoro::waitFor(model.serverPasswordRead());
    return std::nullopt;
}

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
    if (!model.adbPath())
        return adbNotFound();
    const ManualEntry::Request request = ManualEntry::fromTypedAddresses(
        parser.value(QStringLiteral("pair-address")), code, parser.value(QStringLiteral("connect-address")));
    // The connect port of a freshly paired screen comes from discovery.
    if (!finishUnlessInterrupted(model.startServer(), interruption)) {
        err() << "tessary-setup: " << tr("interrupted before the set-up began") << '\n' << Qt::flush;
        return interrupted;
    }
    acceptSigner(model);
    ProvisioningRun *run = model.setUp(request.screen, request.code, request.pairAddress, request.connectAddress);
    return finishRuns(model, {run}, json, interruption);
}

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

    if (!model.adbPath())
        return adbNotFound();
    if (const ExitStatus status = startServerAndRefresh(model, interruption); status != success)
        return status;

    QList<std::pair<Screen, QString>> toRun;
    if (all) {
        for (const Screen &screen : model.screens()) {
            if (screen.adbSerial)
                toRun << std::pair{screen, QString()};
        }
        if (toRun.isEmpty()) {
            err() << "tessary-setup: " << tr("no screen is attached by USB or connected over Wi-Fi") << '\n' << Qt::flush;
            return failed;
        }
    }
    for (const Wanted &item : std::as_const(wanted)) {
        const std::optional<Screen> screen = model.screen(item.id);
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

bool isTerminal(FILE *stream)
{
#if defined(Q_OS_UNIX)
    return isatty(fileno(stream));
#else
    Q_UNUSED(stream)
    return false;
#endif
}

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
    if (!model.adbPath())
        return adbNotFound();

    const QrPairingPayload payload = QrPairingPayload::generate();
    const std::optional<QrMatrix> matrix = QrMatrix::encode(payload.text());
    // With --json, standard output carries only the report.
    QTextStream &show = json ? err() : out();
    FILE *showStream = json ? stderr : stdout;
    if (matrix)
        show << TerminalQr::render(*matrix, isTerminal(showStream));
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
    model.startDiscovery();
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


// An id like -R58N… that QCommandLineParser took for options, in a setup command line.
bool screenIdTakenForOptions(const QStringList &arguments, const QStringList &optionNames)
{
    if (arguments.size() < 3 || arguments[1] != QLatin1String("setup"))
        return false;
    for (const QString &argument : arguments.mid(2)) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() < 2 || argument[0] != QLatin1Char('-') || argument[1] == QLatin1Char('-'))
            continue;
        // "-json" is a mistyped option, not a screen.
        if (!optionNames.contains(argument.mid(1).section(QLatin1Char('='), 0, 0)))
            return true;
    }
    return false;
}

int runCommand(const QStringList &arguments, const QStringList &adbCandidates);

} // namespace

int main(int argc, char *argv[], QStringList (*adbCandidates)())
{
    bool stdoutWasClosed = false;
    ProcessSetup::prepare(&stdoutWasClosed);
    if (stdoutWasClosed)
        StandardOutput::instance().noteClosedAtStart();
    // Before anything asks for a folder, and before any thread starts.
    UserHome::settle();
    QCoreApplication app(argc, argv);
    ProgramIdentity::apply();
    Languages::install();
    return run(app.arguments(), adbCandidates());
}

int run(const QStringList &arguments) { return run(arguments, Adb::candidatePaths()); }

int run(const QStringList &arguments, const QStringList &adbCandidates)
{
    int status = runCommand(arguments, adbCandidates);
    out() << Qt::flush;
    if (const std::optional<QString> &failure = StandardOutput::instance().failure()) {
        err() << tr("Couldn't write the report: ") << *failure << '\n' << Qt::flush;
        if (status == success)
            status = failed;
    }
    return status;
}

namespace {

int runCommand(const QStringList &arguments, const QStringList &adbCandidates)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr(
        "Turns Android screens into Tessary kiosks. Without a command, opens the window.\n\n"
        "Commands:\n"
        "  list [--json]                     find screens over USB and Wi-Fi and print them\n"
        "  setup SCREEN-ID[=CODE] ...        set up listed screens, --jobs at a time (CODE: the\n"
        "                                    6-digit pairing code of a screen waiting to pair)\n"
        "  setup --all                       set up every screen attached by USB or connected\n"
        "  setup --pair-address HOST:PORT [--code CODE] [--connect-address HOST:PORT]\n"
        "                                    set up a screen by its addresses\n"
        "  pair-qr [--timeout SECONDS]       show a QR code to scan on the screen, then set it up\n"
        "  history [--json | --csv]          the runs recorded on this computer\n"
        "  inspect FILE.apk [--json]         what an APK is, who signed it, and whether it can\n"
        "                                    become device owner (exit 0 yes, 1 no)\n"
        "%1\n"
        "setup, pair-qr and enroll-qr use the Halvex server's published build unless --apk is given.\n"
        "A published build signed by another key than the one trusted for its server is refused\n"
        "before install; --accept-signer DIGEST trusts that key for the server from then on.\n"
        "A screen id that begins with '-' goes after '--': tessary-setup setup -- ID\n"
        "Ctrl-C (SIGINT), SIGTERM, SIGHUP, SIGQUIT or SIGUSR1 cancels every run and still prints\n"
        "the reports.\n"
        "Exit status: 0 every run succeeded, 1 a run or listing failed or the report could not be\n"
        "written, 2 usage error or unknown screen, 130 interrupted.").arg(EnrollQrCommand::helpLine()));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), tr("list, setup, pair-qr, enroll-qr, history or inspect"));
    const QList<QCommandLineOption> options = {
        {QStringLiteral("json"), tr("Print JSON on standard output instead of text.")},
        {QStringLiteral("csv"), tr("history: print RFC 4180 CSV with a header row.")},
        {QStringLiteral("code"), tr("The pairing code shown on the screen."), QStringLiteral("CODE")},
        {QStringLiteral("pair-address"), tr("The screen's pairing IP and port."), QStringLiteral("HOST:PORT")},
        {QStringLiteral("connect-address"), tr("The IP and port under Wireless debugging."),
         QStringLiteral("HOST:PORT")},
        {QStringLiteral("all"), tr("setup: every screen attached by USB or connected over Wi-Fi.")},
        {QStringLiteral("jobs"), tr("setup: screens set up at the same time (default: the preference, 4)."),
         QStringLiteral("N")},
        {QStringLiteral("apk"), tr("Install this APK file instead of the published build."), QStringLiteral("FILE")},
        {QStringLiteral("server"), tr("Halvex server for this run only (not stored)."), QStringLiteral("URL")},
        {QStringLiteral("accept-signer"),
         tr("Trust the key with this SHA-256 (64 hex digits, colons allowed) for the server's published builds "
            "from now on (stored)."),
         QStringLiteral("DIGEST")},
        {QStringLiteral("timeout"), tr("pair-qr: seconds to wait for a scan (default 180)."),
         QStringLiteral("SECONDS")},
    };
    parser.addOptions(options);
    parser.addOptions(EnrollQrCommand::options());

    if (!parser.parse(arguments)) {
        QStringList optionNames = {QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help"),
                                   QStringLiteral("help-all"), QStringLiteral("v"), QStringLiteral("version")};
        for (const QCommandLineOption &option : options)
            optionNames << option.names();
        optionNames << EnrollQrCommand::optionNames();
        if (!parser.unknownOptionNames().isEmpty() && screenIdTakenForOptions(arguments, optionNames))
            return usageError(tr("Screen ids that begin with '-' go after '--': tessary-setup setup -- ID"));
        return usageError(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText() << Qt::flush;
        return success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out() << "tessary-setup " << QCoreApplication::applicationVersion() << '\n' << Qt::flush;
        return success;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(tr("missing command (list, setup, pair-qr, enroll-qr, history or inspect); see --help"));
    if (arguments.size() > 1 && arguments[1].startsWith(QLatin1Char('-')))
        return usageError(tr("options go after the command, as in: tessary-setup setup %1").arg(safe(arguments[1])));
    const QString command = positional.first();
    const bool json = parser.isSet(QStringLiteral("json"));

    // Options that a command does not take are errors, not silently ignored.
    const QStringList runOptions = {QStringLiteral("json"), QStringLiteral("apk"), QStringLiteral("server"),
                                    QStringLiteral("accept-signer")};
    const QHash<QString, QStringList> accepted = {
        {QStringLiteral("list"), {QStringLiteral("json")}},
        {QStringLiteral("setup"),
         runOptions + QStringList{QStringLiteral("code"), QStringLiteral("pair-address"), QStringLiteral("connect-address"),
                                  QStringLiteral("all"), QStringLiteral("jobs")}},
        {QStringLiteral("pair-qr"), runOptions + QStringList{QStringLiteral("timeout")}},
        {QStringLiteral("history"), {QStringLiteral("json"), QStringLiteral("csv")}},
        {QStringLiteral("inspect"), {QStringLiteral("json")}},
        // A code is no run: no signer to accept for one.
        {QStringLiteral("enroll-qr"),
         QStringList{QStringLiteral("json"), QStringLiteral("apk"), QStringLiteral("server")} + EnrollQrCommand::optionNames()},
    };
    if (!accepted.contains(command))
        return usageError(tr("unknown command: %1 (list, setup, pair-qr, enroll-qr, history or inspect)").arg(safe(command)));
    for (const QString &option : parser.optionNames()) {
        if (!accepted.value(command).contains(option))
            return usageError(tr("%1 does not take --%2").arg(command, option));
    }

    // Reads the file it is given and nothing else: no home folder needed.
    if (command == QLatin1String("inspect")) {
        if (positional.size() != 2)
            return usageError(tr("inspect takes one APK file"));
        return InspectCommand::run(positional[1], json, out(), err());
    }

    // Every other command reads or writes the files kept under the home folder.
    if (const std::optional<QString> problem = UserHome::problem()) {
        err() << "tessary-setup: " << *problem << '\n' << Qt::flush;
        return failed;
    }

    if (command == QLatin1String("history")) {
        if (positional.size() > 1)
            return usageError(tr("history takes no arguments"));
        if (json && parser.isSet(QStringLiteral("csv")))
            return usageError(tr("give --json or --csv, not both"));
        return showHistory(json, parser.isSet(QStringLiteral("csv")));
    }

    // Needs no adb; it reads its Wi-Fi password before a signal to stop is caught.
    if (command == QLatin1String("enroll-qr"))
        return EnrollQrCommand::run(parser, adbCandidates, out(), err());

    // From here on a signal to stop ends the command in order, with its reports.
    Interruption interruption;
    // The window's stored choices are the window's: nothing here writes them.
    SetupModel model(nullptr, adbCandidates, Preferences::Mode::readOnly);
    // Headless runs install the published build unless --apk says otherwise, whatever the
    // window last used, and store nothing.
    model.setApkSource(ApkSource::published);
    model.setLocalApk(std::nullopt);
    if (command == QLatin1String("list")) {
        if (positional.size() > 1)
            return usageError(tr("list takes no arguments"));
        return listScreens(model, json, interruption);
    }
    if (command == QLatin1String("setup"))
        return setUpScreens(parser, model, json, interruption);
    return pairByQrCode(parser, model, json, interruption);
}

} // namespace

} // namespace CommandLine
