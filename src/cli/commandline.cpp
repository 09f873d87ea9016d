#include "cli/commandline.h"

#include "cli/terminalqr.h"
#include "qr/qrmatrix.h"
#include "setup/manualentry.h"
#include "setup/qrpairing.h"
#include "setup/screenstatus.h"
#include "setup/setupmodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace CommandLine {

namespace {

enum ExitStatus { success = 0, failed = 1, usage = 2 };

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usageError(const QString &message)
{
    err() << "tessary-setup: " << message << '\n' << Qt::flush;
    return usage;
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonObject screenJson(const Screen &screen)
{
    return {{QStringLiteral("id"), screen.id},
            {QStringLiteral("label"), screen.label},
            {QStringLiteral("status"), ScreenStatus::line(screen)},
            {QStringLiteral("pairingAddress"), optionalText(screen.pairingAddress)},
            {QStringLiteral("connectAddress"), optionalText(screen.connectAddress)},
            {QStringLiteral("adbSerial"), optionalText(screen.adbSerial)},
            {QStringLiteral("isUSB"), screen.isUSB}};
}

QJsonObject reportJson(const SetupModel &model)
{
    QJsonArray steps;
    for (const Step &step : model.steps()) {
        steps.append(QJsonObject{{QStringLiteral("title"), step.title},
                                 {QStringLiteral("state"), stepStateName(step.state)},
                                 {QStringLiteral("detail"), step.detail}});
    }
    return {{QStringLiteral("screen"), optionalText(model.activeScreenLabel())},
            {QStringLiteral("success"), model.resultIsSuccess()},
            {QStringLiteral("message"), optionalText(model.resultMessage())},
            {QStringLiteral("steps"), steps},
            {QStringLiteral("log"), model.log()}};
}

void printJson(const QJsonValue &value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out() << document.toJson(QJsonDocument::Indented) << Qt::flush;
}

// The adb server has to run before the first mdns listing can see anything.
void startServerAndRefresh(SetupModel &model)
{
    const AdbCommand startServer = AdbCommands::startServer();
    QCoro::waitFor(Adb::run(*model.adbPath(), startServer.arguments, startServer.timeoutSeconds));
    QCoro::waitFor(model.refresh());
}

void warnAboutAdb(const SetupModel &model)
{
    if (!model.adbWarning().isEmpty())
        err() << model.adbWarning() << '\n' << Qt::flush;
}

int listScreens(SetupModel &model, bool json)
{
    if (!model.adbPath()) {
        err() << "adb not found\n" << Qt::flush;
        return failed;
    }
    startServerAndRefresh(model);
    warnAboutAdb(model);
    if (json) {
        QJsonArray screens;
        for (const Screen &screen : model.screens())
            screens.append(screenJson(screen));
        printJson(screens);
        return success;
    }
    if (model.screens().isEmpty()) {
        out() << "No screens found yet.\n" << Qt::flush;
        return success;
    }
    QList<QStringList> rows{{QStringLiteral("ID"), QStringLiteral("LABEL"), QStringLiteral("STATUS"),
                             QStringLiteral("PAIRING"), QStringLiteral("CONNECT")}};
    for (const Screen &screen : model.screens()) {
        rows << QStringList{screen.id, screen.label, ScreenStatus::line(screen),
                            screen.pairingAddress.value_or(QStringLiteral("-")),
                            screen.connectAddress.value_or(QStringLiteral("-"))};
    }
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
    return success;
}

// Prints each step as it changes; a state and its detail arrive together, so changes are
// gathered until the event loop turns.
class StepPrinter : public QObject
{
public:
    explicit StepPrinter(SetupModel *model)
        : m_model(model)
    {
        connect(model, &SetupModel::stepsChanged, this, [this] {
            if (!m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(this, &StepPrinter::flush, Qt::QueuedConnection);
            }
        });
    }

    void flush()
    {
        m_pending = false;
        const QList<Step> &steps = m_model->steps();
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            if (i < m_shown.size() && m_shown[i] == step)
                continue;
            if (step.state != StepState::pending) {
                out() << stepStateName(step.state).leftJustified(8) << step.title;
                if (!step.detail.isEmpty())
                    out() << ": " << step.detail;
                out() << '\n';
            }
        }
        out() << Qt::flush;
        m_shown = steps;
    }

private:
    SetupModel *m_model;
    QList<Step> m_shown;
    bool m_pending = false;
};

// Waits for the run that setUp started, final discovery pass included, then reports.
int finishRun(SetupModel &model, bool json)
{
    std::unique_ptr<StepPrinter> printer;
    if (!json)
        printer = std::make_unique<StepPrinter>(&model);
    QEventLoop loop;
    QObject::connect(&model, &SetupModel::runFinished, &loop, &QEventLoop::quit);
    loop.exec();
    if (json) {
        printJson(reportJson(model));
    } else {
        printer->flush();
        out() << '\n' << model.resultMessage().value_or(QString()) << '\n' << Qt::flush;
    }
    return model.resultIsSuccess() ? success : failed;
}

// --apk and --server: for this run only, nothing stored.
std::optional<int> applyAppOptions(const QCommandLineParser &parser, SetupModel &model)
{
    if (parser.isSet(QStringLiteral("server")))
        model.useServerURLWithoutStoring(parser.value(QStringLiteral("server")));
    if (parser.isSet(QStringLiteral("apk"))) {
        const QString path = parser.value(QStringLiteral("apk"));
        if (!QFileInfo(path).isFile())
            return usageError(QStringLiteral("no such APK file: %1").arg(path));
        if (!model.chooseLocalApk(QFileInfo(path).absoluteFilePath()))
            return usageError(QStringLiteral("not an .apk file: %1").arg(path));
    }
    return std::nullopt;
}

int setUpScreen(const QCommandLineParser &parser, SetupModel &model, bool json)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 2)
        return usageError(QStringLiteral("setup takes at most one SCREEN-ID"));
    if (const std::optional<int> error = applyAppOptions(parser, model))
        return *error;
    const QString code = parser.value(QStringLiteral("code"));

    if (positional.size() == 2) {
        if (parser.isSet(QStringLiteral("pair-address")) || parser.isSet(QStringLiteral("connect-address")))
            return usageError(QStringLiteral("give either a SCREEN-ID or addresses, not both"));
        if (!model.adbPath()) {
            err() << "adb not found\n" << Qt::flush;
            return failed;
        }
        startServerAndRefresh(model);
        warnAboutAdb(model);
        const QString id = positional[1];
        const auto found = std::find_if(model.screens().cbegin(), model.screens().cend(),
                                        [&](const Screen &s) { return s.id == id; });
        if (found == model.screens().cend())
            return usageError(QStringLiteral("unknown screen: %1 (see tessary-setup list)").arg(id));
        const Screen screen = *found;
        QString pairingCode;
        if (ScreenStatus::needsPairingCode(screen)) {
            pairingCode = ManualEntry::codeDigits(code);
            if (pairingCode.size() != 6)
                return usageError(QStringLiteral("screen %1 is waiting to pair: give its 6-digit code with --code").arg(id));
        }
        model.setUp(screen, pairingCode, std::nullopt, std::nullopt);
        return finishRun(model, json);
    }

    const ManualEntry::Request request = ManualEntry::fromTypedAddresses(
        parser.value(QStringLiteral("pair-address")), code, parser.value(QStringLiteral("connect-address")));
    if (!parser.isSet(QStringLiteral("pair-address")) && !parser.isSet(QStringLiteral("connect-address")))
        return usageError(QStringLiteral("give a SCREEN-ID, or --pair-address and/or --connect-address"));
    model.setUp(request.screen, request.code, request.pairAddress, request.connectAddress);
    return finishRun(model, json);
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

int pairByQrCode(const QCommandLineParser &parser, SetupModel &model, bool json)
{
    if (parser.positionalArguments().size() > 1)
        return usageError(QStringLiteral("pair-qr takes no SCREEN-ID"));
    if (const std::optional<int> error = applyAppOptions(parser, model))
        return *error;
    int seconds = 180;
    if (parser.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        seconds = parser.value(QStringLiteral("timeout")).toInt(&ok);
        if (!ok || seconds <= 0)
            return usageError(QStringLiteral("--timeout needs a whole number of seconds above 0"));
    }
    if (!model.adbPath()) {
        err() << "adb not found\n" << Qt::flush;
        return failed;
    }

    const QrPairingPayload payload = QrPairingPayload::generate();
    const std::optional<QrMatrix> matrix = QrMatrix::encode(payload.text());
    // With --json, standard output carries only the report.
    QTextStream &show = json ? err() : out();
    FILE *showStream = json ? stderr : stdout;
    if (matrix)
        show << TerminalQr::render(*matrix, isTerminal(showStream));
    show << "On the screen: Settings \u2192 Developer options \u2192 Wireless debugging \u2192 Pair device "
            "with QR code, then scan this code.\n"
         << payload.text() << '\n'
         << Qt::flush;

    QrPairingWatcher watcher(&model, payload, std::chrono::seconds(seconds));
    bool scanned = false;
    QEventLoop loop;
    QObject::connect(&watcher, &QrPairingWatcher::scanned, &loop, [&] {
        scanned = true;
        loop.quit();
    });
    QObject::connect(&watcher, &QrPairingWatcher::timedOut, &loop, &QEventLoop::quit);
    model.startDiscovery();
    loop.exec();
    if (!scanned) {
        const QString message = QStringLiteral("No screen scanned the code within %1 s.").arg(seconds);
        if (json)
            printJson(QJsonObject{{QStringLiteral("screen"), QJsonValue::Null},
                                  {QStringLiteral("success"), false},
                                  {QStringLiteral("message"), message},
                                  {QStringLiteral("steps"), QJsonArray()},
                                  {QStringLiteral("log"), QString()}});
        else
            err() << message << '\n' << Qt::flush;
        return failed;
    }
    return finishRun(model, json);
}

} // namespace

bool wantsHeadless(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return false;
    const QString &first = arguments[1];
    // Anything else that starts with "-" is left to Qt (-platform, -style, ...).
    static const QStringList headlessOptions = {QStringLiteral("-h"), QStringLiteral("--help"),
                                                QStringLiteral("--help-all"), QStringLiteral("-v"),
                                                QStringLiteral("--version")};
    return !first.startsWith(QLatin1Char('-')) || headlessOptions.contains(first);
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns Android screens into Tessary kiosks. Without a command, opens the window.\n\n"
        "Commands:\n"
        "  list [--json]                 find screens over USB and Wi-Fi and print them\n"
        "  setup SCREEN-ID [--code CODE] set up a listed screen (CODE: its 6-digit pairing code)\n"
        "  setup --pair-address HOST:PORT [--code CODE] [--connect-address HOST:PORT]\n"
        "                                set up a screen by its addresses\n"
        "  pair-qr [--timeout SECONDS]   show a QR code to scan on the screen, then set it up\n\n"
        "setup and pair-qr install the Halvex server's published build unless --apk is given.\n"
        "Exit status: 0 success, 1 the run or listing failed, 2 usage error or unknown screen."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("list, setup or pair-qr"));
    parser.addOptions({
        {QStringLiteral("json"), QStringLiteral("Print one JSON document on standard output instead of text.")},
        {QStringLiteral("code"), QStringLiteral("The pairing code shown on the screen."), QStringLiteral("CODE")},
        {QStringLiteral("pair-address"), QStringLiteral("The screen's pairing IP and port."), QStringLiteral("HOST:PORT")},
        {QStringLiteral("connect-address"), QStringLiteral("The IP and port under Wireless debugging."),
         QStringLiteral("HOST:PORT")},
        {QStringLiteral("apk"), QStringLiteral("Install this APK file instead of the published build."), QStringLiteral("FILE")},
        {QStringLiteral("server"), QStringLiteral("Halvex server for this run only (not stored)."), QStringLiteral("URL")},
        {QStringLiteral("timeout"), QStringLiteral("pair-qr: seconds to wait for a scan (default 180)."),
         QStringLiteral("SECONDS")},
    });

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText() << Qt::flush;
        return success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out() << "tessary-setup " << QCoreApplication::applicationVersion() << '\n'
              << Qt::flush;
        return success;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("missing command (list, setup or pair-qr); see --help"));
    const QString command = positional.first();
    const bool json = parser.isSet(QStringLiteral("json"));

    // Options that a command does not take are errors, not silently ignored.
    const QHash<QString, QStringList> accepted = {
        {QStringLiteral("list"), {QStringLiteral("json")}},
        {QStringLiteral("setup"),
         {QStringLiteral("json"), QStringLiteral("code"), QStringLiteral("pair-address"),
          QStringLiteral("connect-address"), QStringLiteral("apk"), QStringLiteral("server")}},
        {QStringLiteral("pair-qr"),
         {QStringLiteral("json"), QStringLiteral("apk"), QStringLiteral("server"), QStringLiteral("timeout")}},
    };
    if (!accepted.contains(command))
        return usageError(QStringLiteral("unknown command: %1 (list, setup or pair-qr)").arg(command));
    for (const QString &option : parser.optionNames()) {
        if (!accepted.value(command).contains(option))
            return usageError(QStringLiteral("%1 does not take --%2").arg(command, option));
    }

    SetupModel model;
    if (command == QLatin1String("list")) {
        if (positional.size() > 1)
            return usageError(QStringLiteral("list takes no arguments"));
        return listScreens(model, json);
    }
    if (command == QLatin1String("setup"))
        return setUpScreen(parser, model, json);
    return pairByQrCode(parser, model, json);
}

} // namespace CommandLine
